// A growable array of pointer-sized items, grown in steps of `growBy` slots.
//
// Items are stored in the order of appending and found by linear search.
// The list never copies what an item points to; whether the items are heap
// blocks it owns is up to the caller, who empties it with clearAndFree
// (releases each item) or clear (leaves them alone). Destruction releases
// only the array. Allocation failure is reported, never thrown.
#pragma once

#include <cstdint>

namespace quorlex {

class PointerList {
 public:
  static constexpr std::int32_t kGrowStep = 10;
  static constexpr std::uint32_t kGrowFailed = 0xFFFFFFFFu;

  PointerList();
  ~PointerList();
  PointerList(const PointerList&) = delete;
  PointerList& operator=(const PointerList&) = delete;

  // Stores `item` in slot count(), growing a full list by growBy slots.
  // Returns false, changing nothing, when the list cannot grow.
  bool append(void* item);
  // Makes room for one more item without storing one: true when a slot is
  // free or the full list grew by growBy slots. A capacity that would pass
  // 2^32 - 1 fails as an allocation does.
  bool makeRoomForOne();
  // Replaces the array by one of `newCapacity` slots, keeping the first
  // min(newCapacity, capacity) slots and cutting count to newCapacity.
  // Returns count afterwards, or kGrowFailed when no array was obtained,
  // also when `newCapacity` slots take more bytes than a size_t can count.
  std::uint32_t setCapacity(std::uint32_t newCapacity);
  // Keeps item `index` (below count) alone, in slot 0 of the same array.
  // Allocates nothing, so it cannot fail.
  void keepOnly(std::uint32_t index);
  // Index of the first slot holding this very pointer, or count().
  std::uint32_t find(const void* item) const;
  // Index of the first item whose string equals `text` byte for byte, or
  // count(). Every item must be a NUL-terminated string.
  std::uint32_t findString(const char* text) const;
  // Empties the list and gives it a fresh array of kGrowStep slots (or
  // none, with capacity 0, when that cannot be obtained).
  void clear();
  // Releases every item with std::free, in slot order, then clear().
  void clearAndFree();

  std::uint32_t count() const { return count_; }
  std::uint32_t capacity() const { return capacity_; }
  std::int32_t growBy() const { return growBy_; }
  void* item(std::uint32_t index) const { return items_[index]; }
  void* const* items() const { return items_; }

 private:
  void takeFreshArray();

  std::int32_t growBy_;
  std::uint32_t count_;
  std::uint32_t capacity_;
  void** items_;
};

// A new heap block (std::malloc) holding a copy of `text` and its NUL, owned
// by the caller; null when no block could be obtained.
char* duplicateString(const char* text);

}  // namespace quorlex
