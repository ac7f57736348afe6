/*
 * Replaces the process's malloc, calloc, realloc and free with wrappers round glibc's own
 * functions. Each allocating wrapper asks counts whether its caller is of interest, lets nextFails
 * decide on a failure, and otherwise forwards the call and remembers the block. The exported
 * failMalloc functions set the range and drive the shared ledger.
 */
#include "failmalloc/fail_malloc.h"

#include <cstddef>
#include <cstring>

#include "failmalloc/fail_malloc_ledger.h"

extern "C" {
// Called by these names because plain malloc would lead back into the wrapper.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void __libc_free(void* block);
}

namespace {

using namespace failmalloc;

std::uintptr_t rangeStart = 0;
std::uintptr_t rangeEnd = 0;
bool inShim = false;

bool counts(void* caller) {
  if (!armed || inShim) return false;
  auto address = reinterpret_cast<std::uintptr_t>(caller);
  // The end is exclusive: for 0x1000 to 0x2000, a caller at 0x2000 is not counted.
  return (rangeStart == 0 && rangeEnd == 0) || (address >= rangeStart && address < rangeEnd);
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void* malloc(std::size_t size) {
  // Taken here and not inside counts, where level 0 would be an address in this shim. The local
  // hides the ledger's counter of the same name.
  bool counted = counts(__builtin_return_address(0));
  if (counted && nextFails()) return nullptr;
  void* block = __libc_malloc(size);
  if (counted && block != nullptr) remember(block);
  return block;
}

__attribute__((visibility("default"))) void* calloc(std::size_t count, std::size_t size) {
  bool counted = counts(__builtin_return_address(0));
  if (counted && nextFails()) return nullptr;
  void* block = __libc_calloc(count, size);
  if (counted && block != nullptr) remember(block);
  return block;
}

__attribute__((visibility("default"))) void* realloc(void* old, std::size_t size) {
  bool counted = counts(__builtin_return_address(0));
  // Returns before old is touched, so the caller still owns it and it stays in the ledger.
  if (counted && nextFails()) return nullptr;
  void* block = __libc_realloc(old, size);
  // A null result for a nonzero size means that old is still allocated.
  if (block != nullptr || size == 0) forget(old);
  if (counted && block != nullptr) remember(block);
  return block;
}

__attribute__((visibility("default"))) void free(void* block) {
  // Done for every caller, armed or not, so a counted block also leaves the ledger when other code
  // frees it.
  forget(block);
  __libc_free(block);
}

__attribute__((visibility("default"))) void failMallocSetRange(std::uintptr_t start,
                                                               std::uintptr_t end) {
  rangeStart = start;
  rangeEnd = end;
}

__attribute__((visibility("default"))) void failMallocArm(std::uint64_t n, int persistent) {
  arm(n, persistent);
}

// Counters and live blocks are kept, so they can be read after disarming.
__attribute__((visibility("default"))) void failMallocDisarm() { armed = false; }
__attribute__((visibility("default"))) std::uint64_t failMallocCount() { return counted; }
__attribute__((visibility("default"))) std::uint64_t failMallocFailures() { return failures; }
__attribute__((visibility("default"))) std::int64_t failMallocLiveBlocks() { return liveCount; }
__attribute__((visibility("default"))) int failMallocActive() { return 1; }
}
