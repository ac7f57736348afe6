// PointerList and duplicateString on their own.
#include "select/pointer_list.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace quorlex {
namespace {

// Made-up addresses that are never read: good for append, find and item, but findString or
// clearAndFree on a list holding them would follow them.
void* item(std::uintptr_t value) { return reinterpret_cast<void*>(value); }

TEST(PointerList, StartsEmptyWithTenSlots) {
  PointerList list;
  EXPECT_EQ(list.growBy(), 10);
  EXPECT_EQ(list.count(), 0u);
  EXPECT_EQ(list.capacity(), 10u);
  EXPECT_NE(list.items(), nullptr);
  // A miss returns count(), which is 0 for an empty list.
  EXPECT_EQ(list.find(item(1)), 0u);
  EXPECT_EQ(list.findString("x"), 0u);
}

TEST(PointerList, GrowsByTenKeepingOrder) {
  PointerList list;
  for (std::uintptr_t i = 1; i <= 10; ++i) ASSERT_TRUE(list.append(item(i)));
  EXPECT_EQ(list.capacity(), 10u);
  ASSERT_TRUE(list.append(item(11)));
  EXPECT_EQ(list.capacity(), 20u);
  // 11 + 21 = 32 entries: the capacity goes from 20 through 30 to 40, and the first eleven must
  // keep their places.
  for (std::uintptr_t i = 1; i <= 21; ++i) list.append(item(100 + i));
  EXPECT_EQ(list.capacity(), 40u);
  EXPECT_EQ(list.count(), 32u);
  for (std::uint32_t i = 0; i < 11; ++i) EXPECT_EQ(list.item(i), item(i + 1));
  EXPECT_EQ(list.find(item(7)), 6u);
}

TEST(PointerList, SetCapacityCutsOrKeepsTheCount) {
  PointerList list;
  for (std::uintptr_t i = 1; i <= 8; ++i) list.append(item(i));
  // Cutting to 5 drops the last three of eight. The return value is the count and not the
  // capacity, as the 5 for setCapacity(12) shows.
  EXPECT_EQ(list.setCapacity(5), 5u);
  EXPECT_EQ(list.count(), 5u);
  EXPECT_EQ(list.capacity(), 5u);
  EXPECT_EQ(list.setCapacity(12), 5u);
  EXPECT_EQ(list.capacity(), 12u);
  EXPECT_EQ(list.item(4), item(5));
  EXPECT_EQ(list.setCapacity(5), 5u);
}

TEST(PointerList, FindComparesPointersAndFindStringBytes) {
  // Arrays, not literals: a compiler may merge equal literals into one address, and then
  // find(second) would hit.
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
  // Fifteen names take the list past its first ten slots, so a capacity of 10 afterwards shows
  // that it has gone back to its starting size.
  for (int i = 0; i < 15; ++i) list.append(duplicateString("name"));
  list.clearAndFree();  // a leak here shows under LeakSanitizer
  EXPECT_EQ(list.count(), 0u);
  EXPECT_EQ(list.capacity(), 10u);
  list.clearAndFree();
  EXPECT_EQ(list.capacity(), 10u);
  // `kept` lives on the stack, so clear() must leave the items alone; freeing it would be
  // undefined behaviour.
  char kept[] = "kept";
  list.append(kept);
  list.clear();
  EXPECT_EQ(list.count(), 0u);
  EXPECT_STREQ(kept, "kept");
}

TEST(DuplicateString, CopiesIncludingTheEnd) {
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
