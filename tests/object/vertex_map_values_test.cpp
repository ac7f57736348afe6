// A layer's values of one vertex map: entries kept by point, in any order
// of setting, and look-ups with and without a hint, and through the table
// by point, agreeing.
#include "object/vertex_map_values.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using modhost::PointEntryTable;
using modhost::VertexMapValues;

TEST(VertexMapValues, PointsSetInAnyOrderAreKeptAscendingWithTheLaterValue) {
  struct Case {
    const char* name;
    std::vector<std::uint32_t> order;
  };
  const Case cases[] = {
      {"ascending", {1, 4, 5, 9}},
      {"descending", {9, 5, 4, 1}},
      {"mixed with repeats", {5, 1, 9, 5, 4, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VertexMapValues values;
    float next = 0;
    for (std::uint32_t point : c.order) {
      float value[2] = {float(point), next++};
      values.set(point, value, 2);
    }
    ASSERT_EQ(values.entries(), 4u);
    EXPECT_EQ(std::vector<std::uint32_t>(values.points().begin(), values.points().end()),
              (std::vector<std::uint32_t>{1, 4, 5, 9}));
    for (std::uint32_t point : {1u, 4u, 5u, 9u}) {
      std::size_t entry = values.entryOf(point);
      ASSERT_NE(entry, VertexMapValues::kNoEntry) << point;
      EXPECT_EQ(values.valueOf(entry)[0], float(point));
      // The value of the point's last setting.
      float last = 0;
      for (std::size_t i = 0; i < c.order.size(); ++i)
        if (c.order[i] == point) last = float(i);
      EXPECT_EQ(values.valueOf(entry)[1], last) << point;
    }
    EXPECT_FALSE(values.has(0));
    EXPECT_FALSE(values.has(6));
    EXPECT_FALSE(values.has(10));
  }
}

TEST(VertexMapValues, HintedLookUpsAgreeWithPlainOnesInAnyWalk) {
  VertexMapValues values;
  for (std::uint32_t point = 3; point < 400; point += 7) values.set(point, nullptr, 0);
  const std::vector<std::vector<std::uint32_t>> walks = {
      [] {
        std::vector<std::uint32_t> all;
        for (std::uint32_t p = 0; p < 420; ++p) all.push_back(p);
        return all;
      }(),
      {399, 3, 10, 200, 17, 17, 0, 419, 396, 2},
  };
  for (const auto& walk : walks) {
    std::size_t hint = 12345;  // any start is safe
    for (std::uint32_t point : walk)
      ASSERT_EQ(values.entryOf(point, hint), values.entryOf(point)) << point;
  }
}

// The reader's way: room for the most a chunk can hold, filled in place and
// kept in part, then a second chunk and single settings on top; copies are
// whole and independent, a moved-from map is empty.
TEST(VertexMapValues, RoomFilledInPlaceKeepsWhatWasWrittenAndCopiesStandAlone) {
  VertexMapValues values;
  VertexMapValues::EntryRoom room = values.entryRoom(8, 3);
  for (std::uint32_t i = 0; i < 5; ++i) {
    room.points[i] = 10 * (i + 1);
    for (int k = 0; k < 3; ++k) room.values[3 * i + k] = float(100 * i + k);
  }
  values.keepEntries(room, 4);  // 10, 20, 30, 40; the fifth was cut short
  room = values.entryRoom(2, 3);
  room.points[0] = 5, room.points[1] = 20;  // before the others, and a repeat
  for (int k = 0; k < 6; ++k) room.values[k] = float(-1 - k);
  values.keepEntries(room, 2);
  float value[3] = {7, 8, 9};
  values.set(45, value, 3);
  ASSERT_EQ(std::vector<std::uint32_t>(values.points().begin(), values.points().end()),
            (std::vector<std::uint32_t>{5, 10, 20, 30, 40, 45}));
  EXPECT_EQ(values.valueOf(values.entryOf(20))[2], -6.0f);  // the later setting
  EXPECT_EQ(values.valueOf(values.entryOf(40))[1], 301.0f);
  EXPECT_EQ(values.valueOf(values.entryOf(45))[0], 7.0f);

  VertexMapValues copy = values;
  EXPECT_EQ(copy, values);
  float zero[3] = {0, 0, 0};
  copy.set(10, zero, 3);
  copy.set(1, zero, 3);
  EXPECT_EQ(values.entries(), 6u);
  EXPECT_EQ(values.valueOf(values.entryOf(10))[1], 1.0f);  // the copy set it to 0
  EXPECT_EQ(copy.entries(), 7u);
  VertexMapValues moved = std::move(copy);
  EXPECT_EQ(moved.entries(), 7u);
  EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): left empty
  copy = values;
  EXPECT_EQ(copy, values);
}

// Block edges (points 63, 64, 127, 128), the first and the last point, a
// point past the layer's count (a table never reads beyond its bits), maps
// set out of order and with repeats.
TEST(PointEntryTable, FindsEveryEntryAsTheSearchDoes) {
  struct Case {
    const char* name;
    std::size_t pointCount;
    std::vector<std::uint32_t> points;
  };
  std::vector<std::uint32_t> everyThird, dense;
  for (std::uint32_t p = 0; p < 1000; p += 3) everyThird.push_back(p);
  for (std::uint32_t p = 999;; --p) {
    if (p % 64 != 5) dense.push_back(p);
    if (p == 0) break;
  }
  const Case cases[] = {
      {"block edges", 200, {0, 63, 64, 127, 128, 199}},
      {"every third", 1000, everyThird},
      {"all but one a block, set descending", 1000, dense},
      {"repeats", 130, {129, 1, 129, 64, 1, 0}},
      {"empty", 100, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VertexMapValues values;
    for (std::uint32_t point : c.points) values.set(point, nullptr, 0);
    PointEntryTable table(values, c.pointCount);
    for (std::uint32_t point = 0; point < c.pointCount + 130; ++point)
      ASSERT_EQ(table.entryOf(point), values.entryOf(point)) << point;
    EXPECT_EQ(table.entryOf(UINT32_MAX), VertexMapValues::kNoEntry);
  }
}

}  // namespace
