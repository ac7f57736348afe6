// A check shared out over several processes reports as one: the first fault
// of any share stands, and a pass adds up the shares' work.
#include "commands/validate/runner/check_shares.h"

#include <gtest/gtest.h>

namespace {

using modhost::validate::CheckOutcome;
using modhost::validate::CheckStatus;
using modhost::validate::mergeShares;

CheckOutcome passedWith(std::uint64_t activations, std::uint64_t tried, std::uint64_t positions) {
  CheckOutcome outcome = CheckOutcome::passed(std::to_string(activations) + " activations");
  outcome.tally = {activations, 2, tried, positions};
  return outcome;
}

TEST(CheckShares, AFaultOfAnyShareStandsAndPassesAddUp) {
  const modhost::validate::SweepPlan plan;
  CheckOutcome failed = CheckOutcome::failed("the selection kept", "polygon 3 lost");
  CheckOutcome crashed{CheckStatus::kCrashed, "killed by signal 11"};
  EXPECT_EQ(mergeShares({passedWith(5, 3, 10), failed, crashed}, plan).message, failed.message);
  EXPECT_EQ(mergeShares({passedWith(5, 3, 10), crashed}, plan).status, CheckStatus::kCrashed);

  CheckOutcome merged =
      mergeShares({passedWith(5, 4, 10), passedWith(4, 3, 0), passedWith(4, 3, 0)}, plan);
  EXPECT_EQ(merged.status, CheckStatus::kPassed);
  EXPECT_EQ(merged.message, "13 activations");
  EXPECT_EQ(merged.sweeps, "2 fault sweeps tried 10 of 10 positions (at most 256 each, seed 1)");

  // A share with nothing to do skips; the others' pass stands.
  CheckOutcome skipped = CheckOutcome::skipped("no server shows a menu");
  EXPECT_EQ(mergeShares({skipped, passedWith(1, 1, 1)}, plan).status, CheckStatus::kPassed);
  EXPECT_EQ(mergeShares({skipped, skipped}, plan).message, skipped.message);
}

}  // namespace
