// The ledger that puts a check's activations in the seed's order: the plan
// pass fixes each sweep's count for the sweep pass, and the places of the
// positions and of what lies between them rise in that order whatever
// share of the positions a process runs.
#include "commands/validate/kit/sweep_ledger.h"

#include <gtest/gtest.h>

namespace {

using modhost::validate::SweepLedger;

TEST(SweepLedger, ThePlansCountsStandAgainstWhatTheSweepPassMeasures) {
  SweepLedger ledger;
  ledger.beginPlan();
  EXPECT_EQ(ledger.beginSweep(3), std::nullopt);  // planned, not run
  EXPECT_EQ(ledger.beginSweep(5), std::nullopt);
  ledger.endPlan();
  EXPECT_EQ(ledger.planned(), 3u);
  EXPECT_EQ(ledger.beginSweep(4), 3u);  // a faulted run before it changed the module's count
  ledger.endSweep(3, 3);
  EXPECT_EQ(ledger.beginSweep(6), 5u);
  ledger.endSweep(5, 5);
  EXPECT_EQ(ledger.planned(), std::nullopt);
  EXPECT_EQ(ledger.beginSweep(2), 2u);  // one the plan did not meet: measured
  ledger.endSweep(2, 2);
  EXPECT_EQ(ledger.sweeps(), 3u);
  EXPECT_EQ(ledger.tried(), 10u);
  EXPECT_EQ(ledger.positions(), 10u);
}

TEST(SweepLedger, PlacesFollowTheSeedsOrderInEveryShare) {
  // Two sweeps of 3 and 2 positions, positions 1 to 5 of the check, run by
  // share 1 of 2 (indices 1 of the first, 1 of the second).
  SweepLedger ledger;
  EXPECT_EQ(ledger.place(), 1u);  // before any position
  ASSERT_EQ(ledger.beginSweep(3), 3u);
  ledger.enterPosition(1);
  EXPECT_TRUE(ledger.inPosition());
  EXPECT_EQ(ledger.place(), 4u);  // position 2 of the check
  ledger.leavePosition();
  EXPECT_FALSE(ledger.inPosition());
  ledger.endSweep(3, 3);
  EXPECT_EQ(ledger.place(), 7u);  // between positions 3 and 4
  ASSERT_EQ(ledger.beginSweep(2), 2u);
  ledger.enterPosition(1);
  EXPECT_EQ(ledger.place(), 10u);  // position 5
  ledger.endSweep(2, 2);           // failed there: counted up to and including it
  EXPECT_EQ(ledger.tried(), 5u);
  EXPECT_EQ(ledger.place(), 11u);
}

}  // namespace
