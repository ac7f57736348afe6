// Which positions a bounded fault sweep tries.
#include "commands/validate/kit/sweep_points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using modhost::validate::SweepPlan;
using modhost::validate::sweepPoints;

TEST(SweepPoints, FewPositionsAreAllTried) {
  SweepPlan plan;
  std::vector<std::uint64_t> all = sweepPoints(plan, 1, 256);
  ASSERT_EQ(all.size(), 256u);
  EXPECT_EQ(all.front(), 1u);
  EXPECT_EQ(all.back(), 256u);
  EXPECT_TRUE(sweepPoints(plan, 0, 0).empty());
  SweepPlan exhaustive{std::nullopt, 1};
  EXPECT_EQ(sweepPoints(exhaustive, 0, 100000).size(), 100000u);
}

TEST(SweepPoints, ManyPositionsGiveTheEndsAndASeededSpread) {
  struct Case {
    std::uint64_t budget, total;
  };
  for (Case c : {Case{256, 257}, Case{256, 3492}, Case{256, 1000000}, Case{8, 50}, Case{3, 10}}) {
    SweepPlan plan{c.budget, 7};
    std::vector<std::uint64_t> points = sweepPoints(plan, 10, c.total, 99);
    ASSERT_EQ(points.size(), c.budget) << c.total;
    std::set<std::uint64_t> distinct(points.begin(), points.end());
    EXPECT_EQ(distinct.size(), points.size()) << c.total;
    EXPECT_TRUE(std::is_sorted(points.begin(), points.end()));
    EXPECT_GE(points.front(), 10u);
    EXPECT_LT(points.back(), 10 + c.total);
    const std::uint64_t ends = c.budget / 8;
    for (std::uint64_t i = 0; i < ends; ++i) {
      EXPECT_EQ(points[i], 10 + i) << c.total;
      EXPECT_EQ(points[points.size() - 1 - i], 10 + c.total - 1 - i) << c.total;
    }
    // The same seed picks the same positions; another seed, others.
    EXPECT_EQ(sweepPoints(plan, 10, c.total, 99), points);
    if (c.total - 2 * ends > 2 * (c.budget - 2 * ends)) {
      SweepPlan other{c.budget, 8};
      EXPECT_NE(sweepPoints(other, 10, c.total, 99), points) << c.total;
    }
  }
}

}  // namespace
