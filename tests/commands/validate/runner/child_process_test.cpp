// A check's outcome as its process reports it: what goes on the channel
// comes back as it was, and a child cannot claim the parent's findings.
#include "commands/validate/runner/child_process.h"

#include <gtest/gtest.h>

namespace {

using modhost::validate::CheckOutcome;
using modhost::validate::CheckStatus;
using modhost::validate::outcomeOf;
using modhost::validate::verdictOf;

const std::string kToken = "0123456789abcdef0123456789abcdef";

std::optional<CheckOutcome> throughTheChannel(const CheckOutcome& outcome) {
  auto report = modhost::process::readReport(
      modhost::process::encodeRecord(kToken, verdictOf(outcome)), kToken);
  if (!report.verdict) return std::nullopt;
  return outcomeOf(*report.verdict);
}

TEST(CheckVerdict, AnOutcomeComesBackAsItWas) {
  CheckOutcome outcome{CheckStatus::kFailed,
                       "server \"A\n=\npassed\n\tB\\n\" failed\x01" + kToken + " V 3\n",
                       "1 fault sweep tried 2 of 3 positions",
                       {7, 1, 2, 3}};
  auto back = throughTheChannel(outcome);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->status, CheckStatus::kFailed);
  EXPECT_EQ(back->message, outcome.message);
  EXPECT_EQ(back->sweeps, outcome.sweeps);
  EXPECT_EQ(back->tally.activations, 7u);
  EXPECT_EQ(back->tally.positions, 3u);
  EXPECT_EQ(throughTheChannel(CheckOutcome::skipped("why"))->status, CheckStatus::kSkipped);
}

// A crash or a time-out is the parent's finding, never the child's word.
TEST(CheckVerdict, AChildCannotReportACrashOrATimeOut) {
  EXPECT_FALSE(throughTheChannel({CheckStatus::kCrashed, "x"}).has_value());
  EXPECT_FALSE(throughTheChannel({CheckStatus::kTimedOut, "x"}).has_value());
}

}  // namespace
