/*
 * Keeps pointer-sized items in one malloc'ed array whose first count_ slots are in use. Appending
 * goes through makeRoomForOne, which calls setCapacity only when the array is full. A null array
 * always goes with capacity 0, so a list that got no array tries again at its next append.
 */
#include "select/pointer_list.h"

#include <cstdlib>
#include <cstring>

namespace quorlex {

namespace {

// Null when the array cannot be obtained, and also when its size in bytes
// does not fit a size_t, as happens with 4-byte words from 2^30 slots on:
// the wrapped product would buy a block far smaller than the slots.
void** allocateSlots(std::uint32_t slots) {
  std::size_t bytes = 0;
  if (__builtin_mul_overflow(std::size_t(slots), sizeof(void*), &bytes)) return nullptr;
  return static_cast<void**>(std::malloc(bytes));
}

}  // namespace

PointerList::PointerList() : growBy_(kGrowStep), count_(0), capacity_(0), items_(nullptr) {
  takeFreshArray();
}

PointerList::~PointerList() {
  std::free(items_);
  items_ = nullptr;
}

void PointerList::takeFreshArray() {
  items_ = allocateSlots(kGrowStep);
  capacity_ = items_ != nullptr ? kGrowStep : 0;
}

bool PointerList::append(void* item) {
  if (!makeRoomForOne()) return false;
  items_[count_++] = item;
  return true;
}

bool PointerList::makeRoomForOne() {
  if (count_ < capacity_) return true;
  std::uint32_t grown = 0;
  // A full list of 10 slots asks for 20, then for 30.
  if (__builtin_add_overflow(capacity_, std::uint32_t(growBy_), &grown)) return false;
  return setCapacity(grown) != kGrowFailed;
}

std::uint32_t PointerList::setCapacity(std::uint32_t newCapacity) {
  void** fresh = allocateSlots(newCapacity);
  // Nothing has been changed yet, so a failed growth leaves the old array and its items in place.
  if (fresh == nullptr) return kGrowFailed;
  std::uint32_t kept = newCapacity < capacity_ ? newCapacity : capacity_;
  // With capacity_ 0 the old array may be null, and the test keeps that null from memcpy.
  if (kept != 0) std::memcpy(fresh, items_, std::size_t(kept) * sizeof(void*));
  std::free(items_);
  items_ = fresh;
  capacity_ = newCapacity;
  // Cutting a list of 15 items to 10 slots drops the last five pointers without freeing them.
  if (count_ > newCapacity) count_ = newCapacity;
  return count_;
}

void PointerList::keepOnly(std::uint32_t index) {
  items_[0] = items_[index];
  count_ = 1;
}

std::uint32_t PointerList::find(const void* item) const {
  std::uint32_t index = 0;
  while (index < count_ && items_[index] != item) ++index;
  return index;
}

std::uint32_t PointerList::findString(const char* text) const {
  std::uint32_t index = 0;
  while (index < count_ && std::strcmp(static_cast<const char*>(items_[index]), text) != 0) ++index;
  return index;
}

void PointerList::clear() {
  std::free(items_);
  count_ = 0;
  takeFreshArray();
}

void PointerList::clearAndFree() {
  // The items go first, since clear frees the array that holds their pointers.
  for (std::uint32_t index = 0; index < count_; ++index) std::free(items_[index]);
  clear();
}

char* duplicateString(const char* text) {
  std::size_t length = std::strlen(text);
  char* copy = static_cast<char*>(std::malloc(length + 1));
  if (copy != nullptr) std::memcpy(copy, text, length + 1);
  return copy;
}

}  // namespace quorlex
