// The report channel: only whole records led by the run's token count, so
// that bytes a module writes to the descriptor can add no verdict and a
// text with separators in it comes back as it was.
#include "commands/validate/runner/report_channel.h"

#include <gtest/gtest.h>

namespace {

using modhost::validate::activityRecord;
using modhost::validate::CheckOutcome;
using modhost::validate::CheckStatus;
using modhost::validate::outcomeRecord;
using modhost::validate::readChannel;

const std::string kToken = "0123456789abcdef0123456789abcdef";

TEST(ReportChannel, OnlyRecordsOfTheTokenCount) {
  const std::string forged =
      "\n=\npassed\n" + outcomeRecord("f00d", CheckOutcome::passed()) + "junk without any token\n";
  CheckOutcome failed = CheckOutcome::failed("one edit", "two");
  std::string bytes = forged + activityRecord(kToken, "Server on the cube", 12) + forged +
                      outcomeRecord(kToken, failed) + forged;
  auto reading = readChannel(bytes, kToken);
  ASSERT_TRUE(reading.outcome.has_value());
  EXPECT_EQ(reading.outcome->status, CheckStatus::kFailed);
  EXPECT_EQ(reading.outcome->message, failed.message);
  EXPECT_EQ(reading.lastActivity, "Server on the cube");
  EXPECT_EQ(reading.lastPlace, 12u);  // of that activation in the seed's order
  EXPECT_EQ(reading.foreignBytes, 3 * forged.size());
  // Forged bytes alone, even of the right shape, give no outcome.
  EXPECT_FALSE(readChannel(forged + forged, kToken).outcome.has_value());
}

TEST(ReportChannel, TextsWithSeparatorsComeBackWhole) {
  CheckOutcome outcome{CheckStatus::kFailed,
                       "server \"A\n=\npassed\n\tB\\n\" failed\x01" + kToken + " O 3\n",
                       "1 fault sweep tried 2 of 3 positions"};
  auto reading = readChannel(outcomeRecord(kToken, outcome), kToken);
  ASSERT_TRUE(reading.outcome.has_value());
  EXPECT_EQ(reading.outcome->status, CheckStatus::kFailed);
  EXPECT_EQ(reading.outcome->message, outcome.message);
  EXPECT_EQ(reading.outcome->sweeps, outcome.sweeps);
  EXPECT_EQ(reading.foreignBytes, 0u);
}

TEST(ReportChannel, ATruncatedOrUnknownRecordIsNoOutcome) {
  std::string whole = outcomeRecord(kToken, CheckOutcome::passed("fine"));
  for (std::size_t cut : {kToken.size(), kToken.size() + 3, whole.size() - 1}) {
    auto reading = readChannel(whole.substr(0, cut), kToken);
    EXPECT_FALSE(reading.outcome.has_value()) << cut;
    EXPECT_EQ(reading.foreignBytes, cut) << cut;
  }
  // A child never reports a crash of its own: that is the parent's finding.
  std::string crashed = outcomeRecord(kToken, {CheckStatus::kCrashed, "x"});
  EXPECT_FALSE(readChannel(crashed, kToken).outcome.has_value());
  // The first outcome stands.
  std::string two = outcomeRecord(kToken, CheckOutcome::failed("a", "b")) +
                    outcomeRecord(kToken, CheckOutcome::passed());
  EXPECT_EQ(readChannel(two, kToken).outcome->status, CheckStatus::kFailed);
}

}  // namespace
