// PointerList and duplicateString on their own.
#include "select/pointer_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace quorlex {
namespace {

// A made-up address for a list entry. It may be stored and compared but never read through, so
// lists filled this way are not searched with findString.
void* item(std::uintptr_t value) { return reinterpret_cast<void*>(value); }

TEST(PointerList, StartsEmptyWithTenSlots) {
  PointerList list;
  EXPECT_EQ(list.growBy(), 10);
  EXPECT_EQ(list.count(), 0u);
  EXPECT_EQ(list.capacity(), 10u);
  EXPECT_NE(list.items(), nullptr);
  // A search that finds nothing returns count(), which is 0 here; callers must compare with
  // count() before they use the index.
  EXPECT_EQ(list.find(item(1)), 0u);
  EXPECT_EQ(list.findString("x"), 0u);
}

TEST(PointerList, GrowsByTenKeepingOrder) {
  PointerList list;
  // Ten appends fill the starting slots exactly, so the eleventh is the first that has to grow the
  // array.
  for (std::uintptr_t i = 1; i <= 10; ++i) ASSERT_TRUE(list.append(item(i)));
  EXPECT_EQ(list.capacity(), 10u);
  ASSERT_TRUE(list.append(item(11)));
  EXPECT_EQ(list.capacity(), 20u);
  // 11 items and 21 more make 32, which takes the capacity from 20 through 30 to 40.
  for (std::uintptr_t i = 1; i <= 21; ++i) list.append(item(100 + i));
  EXPECT_EQ(list.capacity(), 40u);
  EXPECT_EQ(list.count(), 32u);
  for (std::uint32_t i = 0; i < 11; ++i) EXPECT_EQ(list.item(i), item(i + 1));
  EXPECT_EQ(list.find(item(7)), 6u);
}

TEST(PointerList, SetCapacityCutsOrKeepsTheCount) {
  PointerList list;
  for (std::uintptr_t i = 1; i <= 8; ++i) list.append(item(i));
  // Cutting below the count drops items from the end; the return value is the count that is left.
  EXPECT_EQ(list.setCapacity(5), 5u);
  EXPECT_EQ(list.count(), 5u);
  EXPECT_EQ(list.capacity(), 5u);
  // Growing returns the count, 5, and not the new capacity of 12.
  EXPECT_EQ(list.setCapacity(12), 5u);
  EXPECT_EQ(list.capacity(), 12u);
  EXPECT_EQ(list.item(4), item(5));
  EXPECT_EQ(list.setCapacity(5), 5u);
}

// With 4-byte words, from 2^30 slots on the array's size in bytes no longer
// fits a size_t; the list must fail as if memory had run out rather than
// take the wrapped size and write past the block it gets.
TEST(PointerList, CapacityWhoseBytesOverflowFailsLikeNoMemory) {
  // The smallest slot count whose size in bytes exceeds SIZE_MAX: 2^30 with 4-byte words. With
  // 8-byte words it is 2^61, beyond a 32-bit slot count, so the test is skipped.
  constexpr std::uint64_t firstOverflowing = std::uint64_t(SIZE_MAX) / sizeof(void*) + 1;
  if (firstOverflowing > std::uint32_t(-1))
    GTEST_SKIP() << "no 32-bit slot count overflows a " << sizeof(std::size_t) << "-byte size";
  PointerList list;
  for (std::uintptr_t i = 1; i <= 10; ++i) list.append(item(i));
  // A failed call must leave the old array in place, so its address is compared after each try.
  void* const* before = list.items();
  const std::uint32_t overflowing[] = {
      std::uint32_t(firstOverflowing),      // 2^32 bytes: wraps to 0
      std::uint32_t(firstOverflowing + 2),  // wraps to 8 bytes, less than the 10 slots kept
      0xFFFFFFFEu,
  };
  for (std::uint32_t n : overflowing) {
    EXPECT_EQ(list.setCapacity(n), PointerList::kGrowFailed) << n;
    EXPECT_EQ(list.items(), before) << n;
    EXPECT_EQ(list.capacity(), 10u) << n;
    EXPECT_EQ(list.count(), 10u) << n;
  }
  // The failures leave the list usable: it is full at 10, and this append grows it to 20 as usual.
  EXPECT_TRUE(list.append(item(11)));
  EXPECT_EQ(list.capacity(), 20u);
}

TEST(PointerList, KeepOnlyLeavesOneItemInTheSameArray) {
  PointerList list;
  for (std::uintptr_t i = 1; i <= 12; ++i) list.append(item(i));
  void* const* before = list.items();
  // The argument is an index, not an item: index 10 holds item(11), which moves to slot 0.
  list.keepOnly(10);
  EXPECT_EQ(list.count(), 1u);
  EXPECT_EQ(list.item(0), item(11));
  EXPECT_EQ(list.items(), before);
  EXPECT_EQ(list.capacity(), 20u);
  EXPECT_EQ(list.find(item(1)), list.count());
  list.keepOnly(0);
  EXPECT_EQ(list.item(0), item(11));
}

TEST(PointerList, FindComparesPointersAndFindStringBytes) {
  char first[] = "Wood";
  char second[] = "Wood";
  char empty[] = "";
  PointerList list;
  list.append(first);
  list.append(empty);
  EXPECT_EQ(list.find(first), 0u);
  EXPECT_EQ(list.find(second), list.count());  // same contents, other block
  EXPECT_EQ(list.findString("Wood"), 0u);
  EXPECT_EQ(list.findString("wood"), list.count());
  EXPECT_EQ(list.findString("Wood "), list.count());
  EXPECT_EQ(list.findString(""), 1u);
}

TEST(PointerList, ClearGivesAFreshArrayAndClearAndFreeReleasesItems) {
  PointerList list;
  // Fifteen strings push the capacity to 20, so the 10 checked below shows that the array was
  // replaced and not just emptied.
  for (int i = 0; i < 15; ++i) list.append(duplicateString("name"));
  list.clearAndFree();  // a leak here shows under LeakSanitizer
  EXPECT_EQ(list.count(), 0u);
  EXPECT_EQ(list.capacity(), 10u);
  // A second call finds no items to free and must still leave a list with ten slots.
  list.clearAndFree();
  EXPECT_EQ(list.capacity(), 10u);
  // This array is on the stack, so clear() must drop the pointer without freeing it;
  // clearAndFree() is for items that came from malloc, as duplicateString's do.
  char kept[] = "kept";
  list.append(kept);
  list.clear();
  EXPECT_EQ(list.count(), 0u);
  EXPECT_STREQ(kept, "kept");
}

TEST(DuplicateString, CopiesIncludingTheEnd) {
  // An empty string still gets a block of its own, holding the end mark, and the caller releases
  // it with std::free.
  char* empty = duplicateString("");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty[0], '\0');
  std::free(empty);
  const char* text = "Selection Sets";
  char* copy = duplicateString(text);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, text);
  EXPECT_STREQ(copy, text);
  std::free(copy);
}

}  // namespace
}  // namespace quorlex
