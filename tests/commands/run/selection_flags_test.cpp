// The run's report counts and lists the selection from its flag bytes, eight
// at a time: every length around the word's edge, against the plain rule.
#include "commands/run/selection_flags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace modhost::cli {
namespace {

using Flags = std::vector<std::uint8_t>;

// Flags by a fixed rule per position, so that runs of each length occur.
Flags pattern(std::size_t count, unsigned seed) {
  Flags flags(count);
  for (std::size_t i = 0; i < count; ++i) flags[i] = ((i * 7 + seed) % 5 < 2) ? 1 : 0;
  return flags;
}

std::string plainRanges(const Flags& flags, std::size_t maxRanges) {
  std::string text;
  std::size_t ranges = 0;
  for (std::size_t i = 0; i < flags.size();) {
    if (flags[i] == 0) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j + 1 < flags.size() && flags[j + 1] != 0) ++j;
    if (ranges++ == maxRanges) return text + ",...";
    text += (text.empty() ? "" : ",") + std::to_string(i);
    if (j == i + 1) text += "," + std::to_string(j);
    if (j > i + 1) text += "-" + std::to_string(j);
    i = j + 1;
  }
  return text;
}

TEST(SelectionFlags, CountsAndRangesAgreeWithThePlainRuleAtEveryLength) {
  for (std::size_t count = 0; count <= 40; ++count) {
    for (unsigned seed = 0; seed < 5; ++seed) {
      const Flags before = pattern(count, seed), after = pattern(count, seed + 2);
      std::size_t selected = 0, added = 0;
      for (std::size_t i = 0; i < count; ++i) {
        selected += before[i];
        added += after[i] != 0 && before[i] == 0;
      }
      EXPECT_EQ(countSelected(before), selected) << count << " flags, seed " << seed;
      EXPECT_EQ(countOnlyIn(after, before), added) << count << " flags, seed " << seed;
      for (std::size_t maxRanges : {std::size_t(1), std::size_t(3), std::size_t(12)})
        EXPECT_EQ(compactRanges(before, maxRanges), plainRanges(before, maxRanges))
            << count << " flags, seed " << seed << ", " << maxRanges << " ranges";
    }
  }
}

TEST(SelectionFlags, RangesReachTheFirstAndLastElement) {
  EXPECT_EQ(compactRanges(Flags{1, 1, 1, 1, 1, 1, 1, 1, 1}, 12), "0-8");
  EXPECT_EQ(compactRanges(Flags{1, 0, 0, 0, 0, 0, 0, 0, 1, 1}, 12), "0,8,9");
  EXPECT_EQ(compactRanges(Flags{0, 0, 0}, 12), "");
  EXPECT_EQ(compactRanges(Flags{1, 0, 1, 0, 1}, 2), "0,2,...");
}

}  // namespace
}  // namespace modhost::cli
