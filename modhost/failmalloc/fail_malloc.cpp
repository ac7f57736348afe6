#include "failmalloc/fail_malloc.h"

#include <cstddef>
#include <cstring>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void __libc_free(void* block);
}

namespace {

// Single-threaded test programs only; plain globals are enough.
bool armed = false;
std::uint64_t failAt = 0;
bool failPersistently = false;
std::uint64_t counted = 0;
std::uint64_t failures = 0;
std::uintptr_t rangeStart = 0;
std::uintptr_t rangeEnd = 0;
bool inShim = false;

// Live blocks of counted callers: an open-addressing set with no allocation.
constexpr std::size_t kSlots = 1u << 16;
void* liveSlots[kSlots];
std::int64_t liveCount = 0;
void* const kTombstone = reinterpret_cast<void*>(1);

std::size_t slotOf(void* block) {
  auto value = reinterpret_cast<std::uintptr_t>(block);
  return std::size_t((value >> 4) * 0x9E3779B97F4A7C15ull >> 48) & (kSlots - 1);
}

void remember(void* block) {
  for (std::size_t i = slotOf(block), n = 0; n < kSlots; i = (i + 1) & (kSlots - 1), ++n) {
    if (liveSlots[i] == nullptr || liveSlots[i] == kTombstone) {
      liveSlots[i] = block;
      ++liveCount;
      return;
    }
  }
}

void forget(void* block) {
  if (liveCount == 0 || block == nullptr) return;
  for (std::size_t i = slotOf(block), n = 0; n < kSlots; i = (i + 1) & (kSlots - 1), ++n) {
    if (liveSlots[i] == nullptr) return;
    if (liveSlots[i] == block) {
      liveSlots[i] = kTombstone;
      --liveCount;
      return;
    }
  }
}

bool counts(void* caller) {
  if (!armed || inShim) return false;
  auto address = reinterpret_cast<std::uintptr_t>(caller);
  return (rangeStart == 0 && rangeEnd == 0) || (address >= rangeStart && address < rangeEnd);
}

// Decides for one counted allocation whether it fails.
bool nextFails() {
  ++counted;
  bool fails = failAt != 0 && (counted == failAt || (failPersistently && counted > failAt));
  if (fails) ++failures;
  return fails;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void* malloc(std::size_t size) {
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
  if (counted && nextFails()) return nullptr;
  void* block = __libc_realloc(old, size);
  if (block != nullptr || size == 0) forget(old);
  if (counted && block != nullptr) remember(block);
  return block;
}

__attribute__((visibility("default"))) void free(void* block) {
  forget(block);
  __libc_free(block);
}

__attribute__((visibility("default"))) void failMallocSetRange(std::uintptr_t start,
                                                               std::uintptr_t end) {
  rangeStart = start;
  rangeEnd = end;
}

__attribute__((visibility("default"))) void failMallocArm(std::uint64_t n, int persistent) {
  armed = true;
  failAt = n;
  failPersistently = persistent != 0;
  counted = 0;
  failures = 0;
}

__attribute__((visibility("default"))) void failMallocDisarm() { armed = false; }
__attribute__((visibility("default"))) std::uint64_t failMallocCount() { return counted; }
__attribute__((visibility("default"))) std::uint64_t failMallocFailures() { return failures; }
__attribute__((visibility("default"))) std::int64_t failMallocLiveBlocks() { return liveCount; }
__attribute__((visibility("default"))) int failMallocActive() { return 1; }
}
