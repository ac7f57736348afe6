/*
 * Replaces operator new and delete with versions that, while a HeapGrowth exists, keep a running
 * balance of bytes and its highest value. The counters are global, so one scope at a time can be
 * measured: a second one would reset the figures of the first.
 */
#include "heap_counter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace quorlex_bench {

namespace {

std::atomic<bool> counting{false};
// Signed: a block made before the scope may be released during it.
std::atomic<long long> live{0};
std::atomic<long long> high{0};

void* allocate(std::size_t size) {
  // malloc may return null for 0 bytes, while operator new must return a real block.
  void* block = std::malloc(size != 0 ? size : 1);
  if (block == nullptr) throw std::bad_alloc();
  if (counting.load(std::memory_order_relaxed)) {
    long long bytes = static_cast<long long>(malloc_usable_size(block));
    long long now = live.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    long long top = high.load(std::memory_order_relaxed);
    // A failed exchange reloads `top`; the loop ends once this value is stored or another thread
    // has stored one at least as high.
    while (now > top && !high.compare_exchange_weak(top, now, std::memory_order_relaxed)) {
    }
  }
  return block;
}

void release(void* block) noexcept {
  if (block == nullptr) return;
  // The size has to be read before the block is freed.
  if (counting.load(std::memory_order_relaxed))
    live.fetch_sub(static_cast<long long>(malloc_usable_size(block)), std::memory_order_relaxed);
  std::free(block);
}

}  // namespace

HeapGrowth::HeapGrowth() {
  live.store(0);
  high.store(0);
  counting.store(true);
}

HeapGrowth::~HeapGrowth() { counting.store(false); }

std::size_t HeapGrowth::peak() const { return std::size_t(high.load()); }

}  // namespace quorlex_bench

void* operator new(std::size_t size) { return quorlex_bench::allocate(size); }
void* operator new[](std::size_t size) { return quorlex_bench::allocate(size); }
void operator delete(void* block) noexcept { quorlex_bench::release(block); }
void operator delete[](void* block) noexcept { quorlex_bench::release(block); }
void operator delete(void* block, std::size_t) noexcept { quorlex_bench::release(block); }
void operator delete[](void* block, std::size_t) noexcept { quorlex_bench::release(block); }
