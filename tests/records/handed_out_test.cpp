// HandedOutRoom: a guarded record sits flush against its guard, reads and
// writes inside it work, one item past the guarded side ends the process
// with the record, the item and the operation named, and rooms beyond the
// cap are plain memory, counted.
#include "records/handed_out.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace modhost {
namespace {

constexpr HandedOutName kList{"Test.list", "item", sizeof(void*)};

std::uintptr_t address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

TEST(HandedOutRoom, AGuardedRecordSitsFlushAgainstItsGuard) {
  for (std::size_t count : {1u, 3u, 600u}) {
    HandedOutRoom end(RecordGuard::kEnd, kList);
    HandedOutRoom start(RecordGuard::kStart, kList);
    void** atEnd = end.placeArray<void*>(count, "scanTest");
    void** atStart = start.placeArray<void*>(count, "scanTest");
    EXPECT_EQ(address(atEnd + count) % 4096, 0u) << count;
    EXPECT_EQ(address(atStart) % 4096, 0u) << count;
    for (std::size_t i = 0; i < count; ++i) atEnd[i] = atStart[i] = &atEnd[i];
    EXPECT_EQ(atEnd[count - 1], &atEnd[count - 1]);
    // A smaller record in the same room still ends at the guard.
    EXPECT_EQ(end.placeArray<void*>(1, "scanTest") + 1, atEnd + count);
  }
}

volatile bool sink = false;

void readPastTheEnd() {
  HandedOutRoom room(RecordGuard::kEnd, kList);
  void* volatile* items = room.placeArray<void*>(3, "scanTest");
  sink = items[3] != nullptr;
}

void readBeforeTheStart() {
  HandedOutRoom room(RecordGuard::kStart, {"the test string", "byte", 1, true});
  char* text = room.placeArray<char>(4, "tagTest");
  text[0] = 'a';
  text[1] = 'b';
  text[2] = 'c';
  text[3] = 0;
  char volatile* bytes = text;
  sink = bytes[-1] != 0;
}

TEST(HandedOutRoomDeathTest, OneItemPastTheGuardedSideIsNamed) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(readPastTheEnd(),
               "guarded record: the module touched item 3 of Test.list \\(3 items\\), past its "
               "end, handed out by scanTest");
  EXPECT_DEATH(readBeforeTheStart(),
               "the module touched byte -1 of the test string \"abc\" \\(4 bytes\\), before "
               "its start, handed out by tagTest");
}

TEST(HandedOutRoom, RoomsBeyondTheCapArePlainMemoryAndCounted) {
  std::vector<std::unique_ptr<HandedOutRoom>> rooms;
  const std::uint64_t before = unguardedRooms();
  for (std::size_t i = 0; i < kGuardedRoomsAtOnce; ++i) {
    rooms.push_back(std::make_unique<HandedOutRoom>(RecordGuard::kEnd, kList));
    rooms.back()->placeArray<void*>(2, "scanTest");
  }
  EXPECT_EQ(unguardedRooms(), before);
  HandedOutRoom beyond(RecordGuard::kEnd, kList);
  void** items = beyond.placeArray<void*>(2, "scanTest");
  items[0] = items[1] = nullptr;
  EXPECT_EQ(unguardedRooms(), before + 1);
  // A room given back makes room for a guarded one again.
  rooms.pop_back();
  HandedOutRoom again(RecordGuard::kEnd, kList);
  EXPECT_EQ(address(again.placeArray<void*>(2, "scanTest") + 2) % 4096, 0u);
  EXPECT_EQ(unguardedRooms(), before + 1);
}

}  // namespace
}  // namespace modhost
