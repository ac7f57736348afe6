// A check shared out over several processes reports as one process running
// every position in the seed's order would: the fault at the lowest place
// stands, whichever share found it, with that share's counts; a pass gives
// the counts every share makes of the whole check.
#include "commands/validate/runner/check_shares.h"

#include <gtest/gtest.h>

namespace {

using modhost::validate::CheckOutcome;
using modhost::validate::CheckStatus;
using modhost::validate::mergeShares;
using modhost::validate::ShareOutcome;

ShareOutcome passed(std::uint64_t place) {
  CheckOutcome outcome = CheckOutcome::passed("13 activations");
  outcome.sweeps = "2 fault sweeps tried 10 of 10 positions (at most 256 each, seed 1)";
  outcome.tally = {13, 2, 10, 10};
  return {outcome, place};
}

ShareOutcome failedAt(std::uint64_t place) {
  CheckOutcome outcome =
      CheckOutcome::failed("the selection kept", "at place " + std::to_string(place));
  outcome.sweeps = "1 fault sweep tried " + std::to_string(place / 2) + " of 7 positions";
  return {outcome, place};
}

ShareOutcome crashedAt(std::uint64_t place) {
  return {{CheckStatus::kCrashed, "killed by signal 11 at place " + std::to_string(place)}, place};
}

TEST(CheckShares, TheFaultAtTheLowestPlaceStandsWhicheverShareFoundIt) {
  struct Case {
    const char* what;
    std::vector<ShareOutcome> shares;
    std::string message;  // of the outcome that stands
  };
  const std::vector<Case> cases = {
      {"a later share's earlier failure", {failedAt(12), failedAt(4), passed(21)}, "at place 4"},
      {"a crash before a failure", {failedAt(8), crashedAt(6)}, "at place 6"},
      {"a failure before a crash", {crashedAt(10), passed(21), failedAt(2)}, "at place 2"},
      {"a tie goes to the first share", {passed(21), crashedAt(1), failedAt(1)}, "at place 1"},
      {"a fault however late beats passes", {passed(21), failedAt(20), passed(19)}, "at place 20"},
  };
  for (const Case& c : cases) {
    CheckOutcome merged = mergeShares(c.shares);
    EXPECT_TRUE(merged.fault()) << c.what;
    EXPECT_NE(merged.message.find(c.message), std::string::npos)
        << c.what << ": " << merged.message;
  }
  // The failing share's own counts, up to its failing position, stand.
  EXPECT_EQ(mergeShares({passed(21), failedAt(6)}).sweeps, "1 fault sweep tried 3 of 7 positions");
}

TEST(CheckShares, APassGivesTheWholeChecksCountsOnce) {
  CheckOutcome merged = mergeShares({passed(21), passed(21), passed(21)});
  EXPECT_EQ(merged.status, CheckStatus::kPassed);
  EXPECT_EQ(merged.message, "13 activations");
  EXPECT_EQ(merged.sweeps, "2 fault sweeps tried 10 of 10 positions (at most 256 each, seed 1)");
  // Every share skipped: the first's reason.
  CheckOutcome skipped = CheckOutcome::skipped("the module does not load");
  EXPECT_EQ(mergeShares({{skipped, 1}, {skipped, 1}}).message, skipped.message);
  EXPECT_EQ(mergeShares({{skipped, 1}, passed(21)}).status, CheckStatus::kPassed);
}

}  // namespace
