// A layer's values of one vertex map: entries kept by point, in any order
// of setting, and look-ups with and without a hint agreeing.
#include "object/vertex_map_values.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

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
      // The second component numbers the settings from 0, so it tells which setting of a repeated
      // point was kept.
      float value[2] = {float(point), next++};
      values.set(point, value, 2);
    }
    // The six settings of the mixed case still make four entries.
    ASSERT_EQ(values.entries(), 4u);
    EXPECT_EQ(std::vector<std::uint32_t>(values.points().begin(), values.points().end()),
              (std::vector<std::uint32_t>{1, 4, 5, 9}));
    for (std::uint32_t point : {1u, 4u, 5u, 9u}) {
      std::size_t entry = values.entryOf(point);
      ASSERT_NE(entry, VertexMapValues::kNoEntry) << point;
      EXPECT_EQ(values.valueOf(entry)[0], float(point));
      // The value of the point's last setting.
      float last = 0;
      // Scanning forward leaves the last match: the mixed case sets point 5 at 0 and again at 3,
      // so 3 is expected.
      for (std::size_t i = 0; i < c.order.size(); ++i)
        if (c.order[i] == point) last = float(i);
      EXPECT_EQ(values.valueOf(entry)[1], last) << point;
    }
    // Absent points before the first entry, in the gap between 5 and 9, and past the last.
    EXPECT_FALSE(values.has(0));
    EXPECT_FALSE(values.has(6));
    EXPECT_FALSE(values.has(10));
  }
}

TEST(VertexMapValues, HintedLookUpsAgreeWithPlainOnesInAnyWalk) {
  VertexMapValues values;
  // Points 3, 10, 17 and so on to 395, without values, as only the look-up matters here.
  for (std::uint32_t point = 3; point < 400; point += 7) values.set(point, nullptr, 0);
  // The first walk passes every present and absent point in order; the second jumps both ways,
  // repeats 17 and asks for 2 and 396, the absent neighbours of the ends.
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

}  // namespace
