// The one skeleton of the test modules. Each NAME_module.cpp beside this
// one is a module with one fault, and no other: it says which in its first
// line, builds what it changes from the parts below, and ends with its
// descriptor (TEST_MODULE, or TEST_MODULE_DESCRIPTOR for a start-up, a
// shut-down or a layout of its own). The parts are the sound module, whose
// one server "Fixture_SelectAll" selects every polygon of the foreground
// layer. _mod_descrip is the one symbol a host looks up: ELF builds export
// it by visibility and by exports.map, Windows builds by exports.def alone.
#pragma once

#include <array>
#include <cstdint>

#include "quorlex/module_descriptor.h"

namespace test_module {

inline constexpr const char* kServerName = "Fixture_SelectAll";

inline constexpr quorlex::ServerTag kTags[] = {{"Fixture  Select All", quorlex::kTagUserName},
                                               {"Select All", quorlex::kTagButtonName},
                                               {"pol", quorlex::kTagSelectionKind},
                                               {nullptr, 0}};

// The run's state, on the heap as a module that gathers names would have it,
// and handed to the scan so that the allocation cannot be optimised away.
struct Run {
  quorlex::MeshEdit* edit;
  int visited;
};

// The edit begun on the command context `local`, which must not be null.
quorlex::MeshEdit* beginEdit(void* local);

// The sound opening: the version test, the local record test and the edit
// begun. Returns kActivateOk with `edit` set, or the result to return.
int openEdit(int version, void* local, quorlex::MeshEdit*& edit);

// A run of `edit` on the heap; when none can be allocated, the edit done
// with nothing and null.
Run* newRun(quorlex::MeshEdit* edit);

// The scan of the foreground layer that selects every polygon not yet
// selected, through run->edit; returns the scan's result.
int selectEveryPolygon(Run* run);

// All that follows a begun edit: a run, the scan, the edit done with the
// scan's result, the run freed. Returns kActivateOk.
int selectAllAndFinish(quorlex::MeshEdit* edit);

// All the sound activation does after its version test: the local record
// test, the edit begun, selectAllAndFinish.
int selectAll(void* local);

// The sound activation: the version test, then selectAll.
int activateSelectAll(int version, quorlex::GlobalLookup global, void* local, void* serverData);

std::uintptr_t startModule();  // kStartupResult
void shutDownModule();         // nothing to do

// The tags of a server that has none.
inline constexpr quorlex::ServerTag kNoTags[] = {{nullptr, quorlex::kTagEnd}};

// A table of the one server, of class CommandSequence, and its end entry.
constexpr std::array<quorlex::ServerEntry, 2> serverTable(quorlex::ActivateFunc activate,
                                                          const char* name = kServerName,
                                                          const quorlex::ServerTag* tags = kTags) {
  return {{{quorlex::kCommandSequenceClass, name, activate, tags},
           {nullptr, nullptr, nullptr, nullptr}}};
}

inline constexpr std::array<quorlex::ServerEntry, 2> kServers = serverTable(activateSelectAll);

}  // namespace test_module

#ifdef _WIN32
#define TEST_MODULE_EXPORT
#else
#define TEST_MODULE_EXPORT __attribute__((visibility("default")))
#endif

// Defines _mod_descrip as a `Type` (quorlex::ModDescriptor, or a layout of
// a module's own with the same fields) with the sync code `sync`.
#define TEST_MODULE_DESCRIPTOR(Type, sync, startup, shutdown, servers)                        \
  extern "C" {                                                                                \
  TEST_MODULE_EXPORT extern const Type _mod_descrip;                                          \
  const Type _mod_descrip = {                                                                 \
      sync, quorlex::kDescriptorVersion, quorlex::kPlatformCode, startup, shutdown, servers}; \
  }

// The sound descriptor around the table `servers`.
#define TEST_MODULE(servers)                                               \
  TEST_MODULE_DESCRIPTOR(quorlex::ModDescriptor, quorlex::kModuleSyncCode, \
                         test_module::startModule, test_module::shutDownModule, servers)
