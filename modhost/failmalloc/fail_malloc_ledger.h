// The bookkeeping that both allocator shims share: whether the shim is
// armed, which counted allocation fails, and the live blocks of counted
// callers. It allocates nothing. Included by one source file of each shim
// (fail_malloc.cpp, the preloaded POSIX shim; iat_fail_malloc_win32.cpp,
// the import-table hooks of the Windows host); single-threaded use only.
#pragma once

#include <cstddef>
#include <cstdint>

namespace failmalloc {
namespace {

bool armed = false;
std::uint64_t failAt = 0;
bool failPersistently = false;
std::uint64_t counted = 0;
std::uint64_t failures = 0;

// Live blocks of counted callers: an open-addressing set with no allocation.
constexpr std::size_t kSlots = 1u << 16;
void* liveSlots[kSlots];
std::int64_t liveCount = 0;
void* const kTombstone = reinterpret_cast<void*>(1);

std::size_t slotOf(void* block) {
  auto value = reinterpret_cast<std::uintptr_t>(block);
  return std::size_t((std::uint64_t(value) >> 4) * 0x9E3779B97F4A7C15ull >> 48) & (kSlots - 1);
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

// Decides for one counted allocation whether it fails.
bool nextFails() {
  ++counted;
  bool fails = failAt != 0 && (counted == failAt || (failPersistently && counted > failAt));
  if (fails) ++failures;
  return fails;
}

void arm(std::uint64_t n, int persistent) {
  armed = true;
  failAt = n;
  failPersistently = persistent != 0;
  counted = 0;
  failures = 0;
}

}  // namespace
}  // namespace failmalloc
