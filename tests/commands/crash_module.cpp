// A module whose servers end the process in the middle of an activation,
// after one host call: by a null write, by abort() and by exit(3). Built
// for Linux and, in the Windows build, as a DLL for modhost.exe.
#include <cstdlib>

#include "quorlex/module_descriptor.h"

namespace {

using namespace quorlex;

MeshEdit* beginAndCount(int version, void* local) {
  if (version != kMeshDataEditVersion || local == nullptr) return nullptr;
  MeshEdit* edit =
      reinterpret_cast<EditBeginFunc>(local)(kEditBeginArg0, kEditBeginArg1, kEditBeginMode);
  if (edit != nullptr) edit->countPolygons(edit->state, 1, 0);
  return edit;
}

int writeThroughNull(int version, GlobalLookup, void* local, void*) {
  if (beginAndCount(version, local) == nullptr) return kActivateNoLocal;
  *static_cast<volatile int*>(nullptr) = 1;
  return kActivateOk;
}

int callAbort(int version, GlobalLookup, void* local, void*) {
  if (beginAndCount(version, local) == nullptr) return kActivateNoLocal;
  std::abort();
}

int callExit(int version, GlobalLookup, void* local, void*) {
  if (beginAndCount(version, local) == nullptr) return kActivateNoLocal;
  std::exit(3);
}

std::uintptr_t startModule() { return 0; }
void shutDownModule() {}

constexpr ServerTag kTags[] = {{nullptr, kTagEnd}};

const ServerEntry kServers[] = {
    {kMeshDataEditClass, "Test_WriteThroughNull", writeThroughNull, kTags},
    {kMeshDataEditClass, "Test_Abort", callAbort, kTags},
    {kMeshDataEditClass, "Test_ExitThree", callExit, kTags},
    {nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

#ifdef _WIN32
#define FIXTURE_EXPORT __declspec(dllexport)
#else
#define FIXTURE_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {
FIXTURE_EXPORT extern const quorlex::ModDescriptor _mod_descrip;
const quorlex::ModDescriptor _mod_descrip = {
    kModuleSyncCode, kDescriptorVersion, kPlatformCode, startModule, shutDownModule, kServers,
};
}
