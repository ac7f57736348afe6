#include "commands/validate/kit/sweep_points.h"

#include <algorithm>
#include <random>
#include <set>

namespace modhost::validate {

std::vector<std::uint64_t> sweepPoints(const SweepPlan& plan, std::uint64_t first,
                                       std::uint64_t total, std::uint64_t salt) {
  std::vector<std::uint64_t> points;
  if (plan.exhaustive() || total <= *plan.points) {
    points.reserve(std::size_t(total));
    for (std::uint64_t i = 0; i < total; ++i) points.push_back(first + i);
    return points;
  }
  const std::uint64_t budget = *plan.points;
  const std::uint64_t ends = budget / 8;  // 32 of 256 at each end
  const std::uint64_t middle = budget - 2 * ends;
  std::set<std::uint64_t> chosen;
  for (std::uint64_t i = 0; i < ends; ++i) {
    chosen.insert(i);
    chosen.insert(total - 1 - i);
  }
  // Floyd's sampling of `middle` distinct offsets in [ends, total - ends).
  const std::uint64_t span = total - 2 * ends;
  std::seed_seq seeds{std::uint32_t(plan.seed), std::uint32_t(total), std::uint32_t(total >> 32),
                      std::uint32_t(salt), std::uint32_t(salt >> 32)};
  std::mt19937_64 random(seeds);
  std::set<std::uint64_t> middleChosen;
  for (std::uint64_t j = span - middle; j < span; ++j) {
    std::uint64_t t = random() % (j + 1);
    if (!middleChosen.insert(t).second) middleChosen.insert(j);
  }
  for (std::uint64_t offset : middleChosen) chosen.insert(ends + offset);
  points.reserve(chosen.size());
  for (std::uint64_t i : chosen) points.push_back(first + i);
  return points;
}

}  // namespace modhost::validate
