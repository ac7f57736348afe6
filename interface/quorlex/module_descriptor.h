// The module's descriptor, server table and tag lists: what a host reads
// first, and the activation function through which it runs each server.
//
// A host MUST check `syncCode` before it reads anything else, call `startup`
// before it activates a server and `shutdown` before it unloads the module.
// The descriptor, the table, the tag lists and their strings are the
// module's, constant and valid for as long as the module is loaded.
#pragma once

#include "quorlex/language.h"
#include "quorlex/mesh_records.h"
#include "quorlex/word_layout.h"

QUORLEX_BEGIN

// The first three words of the descriptor, which identify it to the host.
// The module sets them and never reads them.
QUORLEX_CONSTANT(uint32_t, kModuleSyncCode, 0x04121994);
QUORLEX_CONSTANT(uint32_t, kDescriptorVersion, 3);
QUORLEX_CONSTANT(uint32_t, kPlatformCode, 0x300);
// What `startup` returns, on every call.
QUORLEX_CONSTANT(uintptr_t, kStartupResult, 4);

// Results of an activation.
enum QUORLEX_ENUM(ActivateResult, int) {
  kActivateOk = 0,          // the command ran
  kActivateBadVersion = 1,  // the class's version was not offered
  kActivateNoLocal = 3,     // no local record, or no mesh edit
};

// Versions the two server classes accept.
QUORLEX_CONSTANT(int, kMeshDataEditVersion, 4);
QUORLEX_CONSTANT(int, kCommandSequenceVersion, 3);
QUORLEX_TEXT(kMeshDataEditClass, "MeshDataEdit");
QUORLEX_TEXT(kCommandSequenceClass, "CommandSequence");

// Called by the host to run a server. `local` is an EditBeginFunc for
// "MeshDataEdit" servers and a ModelerCommandContext* for "CommandSequence"
// servers. Nothing escapes it: the result is the only report.
typedef int (*ActivateFunc)(int version, GlobalLookup global, void* local, void* serverData);

// Tag codes. The low 16 bits of the text codes are the language (0x409,
// English); the selection kind's text is "pol", "spol" or "spnt".
enum QUORLEX_ENUM(ServerTagCode, uint32_t) {
  kTagEnd = 0,
  kTagUserName = 0x409,
  kTagButtonName = 0x10409,
  kTagSelectionKind = 0x50000,
};

// One tag; a list ends with {null, 0}.
typedef struct ServerTag {
  const char* tagText;                 // word 0
  HOST_LONG_ALIGNED uint32_t tagCode;  // word 1
} ServerTag;
#if QUORLEX_LONG_IS_WORD
CHECK_HOST_WORD(ServerTag, tagText, 0);
CHECK_HOST_WORD(ServerTag, tagCode, 1);
CHECK_HOST_RECORD_WORDS(ServerTag, 2);
#else
// 64-bit Windows: the code follows the pointer; the record is padded to 8.
CHECK_HOST_OFFSET(ServerTag, tagText, 0);
CHECK_HOST_OFFSET(ServerTag, tagCode, 8);
CHECK_HOST_RECORD_BYTES(ServerTag, 16);
#endif

// One server; the table ends with an entry whose four fields are null.
typedef struct ServerEntry {
  const char* serverClass;  // word 0: kMeshDataEditClass or kCommandSequenceClass
  const char* serverName;   // word 1: distinct within the table; commands call it by this
  ActivateFunc activate;    // word 2
  const ServerTag* tags;    // word 3: the server's tag list
} ServerEntry;
CHECK_HOST_WORD(ServerEntry, serverClass, 0);
CHECK_HOST_WORD(ServerEntry, serverName, 1);
CHECK_HOST_WORD(ServerEntry, activate, 2);
CHECK_HOST_WORD(ServerEntry, tags, 3);
CHECK_HOST_RECORD_WORDS(ServerEntry, 4);

// Exported as _mod_descrip. Six words (six 32-bit words in the 32-bit build;
// 40 bytes on 64-bit Windows, where the three codes are 4 bytes each).
typedef struct ModDescriptor {
  HOST_LONG_ALIGNED uint32_t syncCode;           // word 0
  HOST_LONG_ALIGNED uint32_t descriptorVersion;  // word 1
  HOST_LONG_ALIGNED uint32_t platformCode;       // word 2
  uintptr_t (*startup)(void);                    // word 3: returns kStartupResult
  void (*shutdown)(void);                        // word 4
  const ServerEntry* servers;                    // word 5: the server table
} ModDescriptor;
#if QUORLEX_LONG_IS_WORD
CHECK_HOST_WORD(ModDescriptor, syncCode, 0);
CHECK_HOST_WORD(ModDescriptor, descriptorVersion, 1);
CHECK_HOST_WORD(ModDescriptor, platformCode, 2);
CHECK_HOST_WORD(ModDescriptor, startup, 3);
CHECK_HOST_WORD(ModDescriptor, shutdown, 4);
CHECK_HOST_WORD(ModDescriptor, servers, 5);
CHECK_HOST_RECORD_WORDS(ModDescriptor, 6);
#else
// 64-bit Windows: three 4-byte codes, 4 bytes of padding, three pointers.
CHECK_HOST_OFFSET(ModDescriptor, syncCode, 0);
CHECK_HOST_OFFSET(ModDescriptor, descriptorVersion, 4);
CHECK_HOST_OFFSET(ModDescriptor, platformCode, 8);
CHECK_HOST_OFFSET(ModDescriptor, startup, 16);
CHECK_HOST_OFFSET(ModDescriptor, shutdown, 24);
CHECK_HOST_OFFSET(ModDescriptor, servers, 32);
CHECK_HOST_RECORD_BYTES(ModDescriptor, 40);
#endif
#if defined(_WIN32) && !defined(_WIN64)
// The module that LightWave loads: every word is 4 bytes, so the descriptor
// is six 32-bit words and the records above keep their 32-bit layouts.
QUORLEX_STATIC_ASSERT(sizeof(void*) == 4, "the 32-bit Windows build has 4-byte words");
QUORLEX_STATIC_ASSERT(sizeof(ModDescriptor) == 6 * sizeof(uint32_t),
                      "ModDescriptor must be six 32-bit words in the 32-bit build");
#endif

// The exported symbol's name.
QUORLEX_TEXT(kDescriptorSymbol, "_mod_descrip");

QUORLEX_END

#ifdef __cplusplus
namespace quorlex {

// The end of a tag list. A host MUST NOT read past it.
constexpr bool isTagListEnd(const ServerTag& tag) {
  return tag.tagText == nullptr && tag.tagCode == kTagEnd;
}

// The end of the server table. Every entry before it MUST have a class, a
// name and an activation function; a host MUST NOT read past it.
constexpr bool isServerTableEnd(const ServerEntry& entry) {
  return entry.serverClass == nullptr && entry.serverName == nullptr && entry.activate == nullptr &&
         entry.tags == nullptr;
}

}  // namespace quorlex
#endif
