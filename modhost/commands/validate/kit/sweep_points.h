// Which positions of a fault sweep are tried: all of them when there are
// few, else the first and last eighth of the budget and the rest spread
// over the middle by the seed, so that the cost of a sweep stays bounded
// on a large object and a seed always picks the same positions.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace modhost::validate {

struct SweepPlan {
  static constexpr std::uint64_t kDefaultPoints = 256;
  // Positions tried per sweep; none: every position (--exhaustive).
  std::optional<std::uint64_t> points = kDefaultPoints;
  std::uint32_t seed = 1;

  bool exhaustive() const { return !points.has_value(); }
};

// The positions of [first, first + total) to try, ascending: every one when
// the plan is exhaustive or total is within its budget. `salt` tells one
// sweep from another (a server and scenario), so that they need not all
// try the same middle positions.
std::vector<std::uint64_t> sweepPoints(const SweepPlan& plan, std::uint64_t first,
                                       std::uint64_t total, std::uint64_t salt = 0);

}  // namespace modhost::validate
