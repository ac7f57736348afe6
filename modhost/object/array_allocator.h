// The allocator of the object's large flat arrays (positions, vertices,
// map entries). Two differences from std::allocator:
//
// - Elements made without a value are left uninitialised (trivial types
//   only), so that a reader can size an array for the most its chunk can
//   hold and pay memory only for what it writes: pages never touched are
//   never given.
// - Blocks of 4 MiB and more are mapped on their own at a huge-page
//   boundary and offered to the kernel for huge pages (MADV_HUGEPAGE),
//   which cuts the page faults of filling them; freed, they are unmapped,
//   so their memory is returned at once. Blocks of 16 KiB up to 4 MiB are
//   cut in turn from shared regions offered the same way, each region
//   unmapped when its last block is freed. Where huge pages are not
//   offered the pages are ordinary, and where nothing can be mapped blocks
//   come from operator new.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace modhost {

namespace array_memory {
// At least `bytes`, aligned for any element; never null (throws bad_alloc).
void* allocate(std::size_t bytes);
void deallocate(void* block, std::size_t bytes) noexcept;
}  // namespace array_memory

template <typename T>
struct ArrayAllocator {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
  using value_type = T;

  ArrayAllocator() = default;
  template <typename U>
  ArrayAllocator(const ArrayAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) {
    if (count > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(array_memory::allocate(count * sizeof(T)));
  }
  void deallocate(T* block, std::size_t count) noexcept {
    array_memory::deallocate(block, count * sizeof(T));
  }

  // Default-initialised: no value written.
  template <typename U>
  void construct(U* at) noexcept {
    ::new (static_cast<void*>(at)) U;
  }
  template <typename U, typename... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }

  template <typename U>
  bool operator==(const ArrayAllocator<U>&) const noexcept {
    return true;
  }
};

template <typename T>
using FlatArray = std::vector<T, ArrayAllocator<T>>;

}  // namespace modhost
