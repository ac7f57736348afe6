#include "object/array_allocator.h"

// Not under AddressSanitizer, whose checks need its own heap.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MODHOST_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__) && !defined(MODHOST_ADDRESS_SANITIZER)
#include <sys/mman.h>

#include <cstdint>
#include <mutex>
#define MODHOST_HUGE_ARRAYS 1
#endif

namespace modhost::array_memory {

namespace {

#ifdef MODHOST_HUGE_ARRAYS
// Blocks from this size on are mapped on their own, in whole huge pages.
constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::size_t kMappedFrom = 2 * kHugePage;
// Blocks from this size up to kMappedFrom are cut in turn from shared
// regions of huge pages (a layer's selection flags, a tag column, a vertex
// map's entries), so that filling a few MiB of them costs a few faults,
// not one per 4 KiB. A region is unmapped when its last block is freed;
// space freed before that is not reused, which suits arrays that are made
// once and kept, as a read object's are.
constexpr std::size_t kPooledFrom = std::size_t(16) << 10;
constexpr std::size_t kRegionBytes = 16 * kHugePage;
constexpr std::size_t kPoolAlignment = 64;

std::size_t mappedSize(std::size_t bytes) {
  return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

// `bytes` (whole huge pages) mapped at a huge-page boundary and offered for
// huge pages; null when nothing can be mapped.
void* mapHuge(std::size_t bytes) {
  void* mapped = mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
  if (aligned > start) munmap(mapped, aligned - start);
  munmap(reinterpret_cast<void*>(aligned + bytes), start + kHugePage - aligned);
  void* block = reinterpret_cast<void*>(aligned);
  madvise(block, bytes, MADV_HUGEPAGE);  // a refusal leaves ordinary pages
  return block;
}

struct Region {
  char* base = nullptr;
  std::size_t used = 0;  // bytes cut from the start
  std::size_t live = 0;  // blocks not yet freed
};

class Pool {
 public:
  void* allocate(std::size_t bytes) {
    bytes = (bytes + kPoolAlignment - 1) / kPoolAlignment * kPoolAlignment;
    std::lock_guard lock(mutex_);
    if (current_.base == nullptr || kRegionBytes - current_.used < bytes) {
      void* base = mapHuge(kRegionBytes);
      if (base == nullptr) return nullptr;
      retire(current_);
      current_ = Region{static_cast<char*>(base), 0, 0};
    }
    void* block = current_.base + current_.used;
    current_.used += bytes;
    ++current_.live;
    return block;
  }

  // False when `block` is none of the pool's.
  bool deallocate(void* block) {
    std::lock_guard lock(mutex_);
    char* at = static_cast<char*>(block);
    if (current_.base != nullptr && at >= current_.base && at < current_.base + kRegionBytes) {
      if (--current_.live == 0) current_.used = 0;  // the region is reused from its start
      return true;
    }
    for (std::size_t i = 0; i < retired_.size(); ++i) {
      Region& region = retired_[i];
      if (at < region.base || at >= region.base + kRegionBytes) continue;
      if (--region.live == 0) {
        munmap(region.base, kRegionBytes);
        region = retired_.back();
        retired_.pop_back();
      }
      return true;
    }
    return false;
  }

 private:
  // The current region is full: kept until its blocks are freed.
  void retire(const Region& region) {
    if (region.base == nullptr) return;
    if (region.live == 0)
      munmap(region.base, kRegionBytes);
    else
      retired_.push_back(region);
  }

  std::mutex mutex_;
  Region current_;
  std::vector<Region> retired_;
};

Pool& pool() {
  static Pool* shared = new Pool;  // never destroyed: blocks may be freed at exit
  return *shared;
}
#endif

}  // namespace

void* allocate(std::size_t bytes) {
#ifdef MODHOST_HUGE_ARRAYS
  if (bytes >= kMappedFrom) {
    void* block = mapHuge(mappedSize(bytes));
    if (block == nullptr) throw std::bad_alloc();
    return block;
  }
  if (bytes >= kPooledFrom)
    if (void* block = pool().allocate(bytes)) return block;
#endif
  return ::operator new(bytes);
}

void deallocate(void* block, std::size_t bytes) noexcept {
#ifdef MODHOST_HUGE_ARRAYS
  if (bytes >= kMappedFrom) {
    munmap(block, mappedSize(bytes));
    return;
  }
  if (bytes >= kPooledFrom && pool().deallocate(block)) return;
#else
  (void)bytes;
#endif
  ::operator delete(block);
}

}  // namespace modhost::array_memory
