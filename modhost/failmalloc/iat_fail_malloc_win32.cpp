// The allocation-failure shim of the Windows host. A Windows module calls
// the C runtime's allocator through its import address table, so the shim
// puts its own functions into that table once the module is loaded: every
// call it sees is the module's own, and the host's allocations are never
// counted. The same functions as the POSIX shim (fail_malloc.h), linked into
// modhost.exe; failMallocSetRange(start, end) hooks the module whose image
// starts at `start` (its HMODULE).
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstring>

#include "failmalloc/fail_malloc.h"
#include "failmalloc/fail_malloc_ledger.h"

namespace {

using namespace failmalloc;

using MallocFunc = void* (*)(std::size_t);
using CallocFunc = void* (*)(std::size_t, std::size_t);
using ReallocFunc = void* (*)(void*, std::size_t);
using FreeFunc = void (*)(void*);
using StrdupFunc = char* (*)(const char*);

// The runtime's own functions, from the DLL that the module imports them
// from (msvcrt.dll for mingw-w64 builds).
struct Runtime {
  MallocFunc malloc = nullptr;
  CallocFunc calloc = nullptr;
  ReallocFunc realloc = nullptr;
  FreeFunc free = nullptr;
  StrdupFunc strdup = nullptr;
};
Runtime runtime;

void* hookedMalloc(std::size_t size) {
  const bool counting = armed;
  if (counting && nextFails()) return nullptr;
  void* block = runtime.malloc(size);
  if (counting && block != nullptr) remember(block);
  return block;
}

void* hookedCalloc(std::size_t count, std::size_t size) {
  const bool counting = armed;
  if (counting && nextFails()) return nullptr;
  void* block = runtime.calloc(count, size);
  if (counting && block != nullptr) remember(block);
  return block;
}

void* hookedRealloc(void* old, std::size_t size) {
  const bool counting = armed;
  if (counting && nextFails()) return nullptr;
  void* block = runtime.realloc(old, size);
  if (block != nullptr || size == 0) forget(old);
  if (counting && block != nullptr) remember(block);
  return block;
}

void hookedFree(void* block) {
  forget(block);
  runtime.free(block);
}

char* hookedStrdup(const char* text) {
  const bool counting = armed;
  if (counting && nextFails()) return nullptr;
  char* copy = runtime.strdup(text);
  if (counting && copy != nullptr) remember(copy);
  return copy;
}

struct Hook {
  const char* name;
  void* function;
};
const Hook kHooks[] = {
    {"malloc", reinterpret_cast<void*>(&hookedMalloc)},
    {"calloc", reinterpret_cast<void*>(&hookedCalloc)},
    {"realloc", reinterpret_cast<void*>(&hookedRealloc)},
    {"free", reinterpret_cast<void*>(&hookedFree)},
    {"_strdup", reinterpret_cast<void*>(&hookedStrdup)},
    {"strdup", reinterpret_cast<void*>(&hookedStrdup)},
};

const void* hookFor(const char* name) {
  for (const Hook& hook : kHooks)
    if (std::strcmp(hook.name, name) == 0) return hook.function;
  return nullptr;
}

template <typename F>
void bind(F& target, HMODULE dll, const char* name) {
  if (target == nullptr)
    target = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(dll, name)));
}

// Points the table entry at `hook`; the table may lie in read-only pages.
void patch(void** entry, const void* hook) {
  DWORD old = 0;
  if (!VirtualProtect(entry, sizeof *entry, PAGE_READWRITE, &old)) return;
  *entry = const_cast<void*>(hook);
  VirtualProtect(entry, sizeof *entry, old, &old);
}

// Hooks the runtime's allocation functions in the import table of the
// loaded image at `base`. Entries already hooked are left as they are, so
// hooking twice is harmless.
void hookImports(std::uintptr_t base) {
  const auto* image = reinterpret_cast<const unsigned char*>(base);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
  if (dos->e_magic != IMAGE_DOS_SIGNATURE) return;
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image + dos->e_lfanew);
  if (nt->Signature != IMAGE_NT_SIGNATURE) return;
  const IMAGE_DATA_DIRECTORY& directory =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (directory.VirtualAddress == 0) return;
  for (const auto* import =
           reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(image + directory.VirtualAddress);
       import->Name != 0; ++import) {
    HMODULE dll = GetModuleHandleA(reinterpret_cast<const char*>(image + import->Name));
    // The names come from the lookup table; the address table holds what
    // the loader bound, which is what gets replaced.
    DWORD lookupRva = import->OriginalFirstThunk ? import->OriginalFirstThunk : import->FirstThunk;
    const auto* lookup = reinterpret_cast<const IMAGE_THUNK_DATA*>(image + lookupRva);
    auto* bound =
        reinterpret_cast<IMAGE_THUNK_DATA*>(const_cast<unsigned char*>(image) + import->FirstThunk);
    for (; lookup->u1.AddressOfData != 0; ++lookup, ++bound) {
      if (IMAGE_SNAP_BY_ORDINAL(lookup->u1.Ordinal)) continue;
      const auto* byName =
          reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(image + lookup->u1.AddressOfData);
      const char* name = reinterpret_cast<const char*>(byName->Name);
      const void* hook = hookFor(name);
      if (hook == nullptr || dll == nullptr) continue;
      void** entry = reinterpret_cast<void**>(&bound->u1.Function);
      if (*entry == hook) continue;
      if (std::strcmp(name, "malloc") == 0) bind(runtime.malloc, dll, name);
      if (std::strcmp(name, "calloc") == 0) bind(runtime.calloc, dll, name);
      if (std::strcmp(name, "realloc") == 0) bind(runtime.realloc, dll, name);
      if (std::strcmp(name, "free") == 0) bind(runtime.free, dll, name);
      if (std::strcmp(name, "_strdup") == 0 || std::strcmp(name, "strdup") == 0)
        bind(runtime.strdup, dll, name);
      patch(entry, hook);
    }
  }
}

}  // namespace

extern "C" {

void failMallocSetRange(std::uintptr_t start, std::uintptr_t /*end*/) {
  if (start != 0) hookImports(start);
}
void failMallocArm(std::uint64_t n, int persistent) { arm(n, persistent); }
void failMallocDisarm() { armed = false; }
std::uint64_t failMallocCount() { return counted; }
std::uint64_t failMallocFailures() { return failures; }
std::int64_t failMallocLiveBlocks() { return liveCount; }
int failMallocActive() { return 1; }
}
