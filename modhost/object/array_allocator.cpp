#include "object/array_allocator.h"

// Not under AddressSanitizer, whose checks need its own heap.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MODHOST_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__) && !defined(MODHOST_ADDRESS_SANITIZER)
#include <sys/mman.h>
#define MODHOST_HUGE_ARRAYS 1
#endif

namespace modhost::array_memory {

namespace {

#ifdef MODHOST_HUGE_ARRAYS
// Blocks from this size on are mapped on their own, in whole huge pages.
constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::size_t kMappedFrom = 2 * kHugePage;

std::size_t mappedSize(std::size_t bytes) {
  return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}
#endif

}  // namespace

void* allocate(std::size_t bytes) {
#ifdef MODHOST_HUGE_ARRAYS
  if (bytes >= kMappedFrom) {
    void* block = mmap(nullptr, mappedSize(bytes), PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
    madvise(block, mappedSize(bytes), MADV_HUGEPAGE);  // a refusal leaves ordinary pages
    return block;
  }
#endif
  return ::operator new(bytes);
}

void deallocate(void* block, std::size_t bytes) noexcept {
#ifdef MODHOST_HUGE_ARRAYS
  if (bytes >= kMappedFrom) {
    munmap(block, mappedSize(bytes));
    return;
  }
#else
  (void)bytes;
#endif
  ::operator delete(block);
}

}  // namespace modhost::array_memory
