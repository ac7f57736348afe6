// --only and --skip name check ids: a misspelt one is a usage error that
// offers the nearest id, as a misspelt command or option does, and one that
// both name is a usage error that names it (not a run of no check).
#include <gtest/gtest.h>

#include "modhost_process.h"

namespace quorlex::test {
namespace {

TEST(CheckIdSuggestion, AMisspeltIdGetsTheNearestOneAndAContradictoryOneIsNamed) {
  struct Case {
    std::vector<std::string> options;
    std::string message;  // the end of the one line on standard error
  };
  const std::vector<Case> cases = {
      {{"--only", "edit-protocl"},
       "there is no check \"edit-protocl\" (did you mean \"edit-protocol\"?)\n"},
      {{"--skip", "heap-leaks,allocation-swep"},
       "there is no check \"allocation-swep\" (did you mean \"allocation-sweep\"?)\n"},
      {{"--only", "SYNC-CODE"}, "(did you mean \"sync-code\"?)\n"},
      // Nothing near: the list is where to look.
      {{"--only", "no-such-check"}, "there is no check \"no-such-check\" (see --list)\n"},
      {{"--only", "sync-code", "--skip", "sync-code"},
       "--only and --skip both name the check \"sync-code\"; give it to one of them\n"},
      {{"--skip", "heap-leaks,sync-code", "--only", "descriptor-version,sync-code"},
       "--only and --skip both name the check \"sync-code\"; give it to one of them\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"validate", modulePath()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    ProcessResult run = runModhost(args);
    EXPECT_EQ(run.exitCode, 2) << c.options.back();
    EXPECT_EQ(run.out, "") << c.options.back();
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    ASSERT_GE(run.err.size(), c.message.size()) << run.err;
    EXPECT_EQ(run.err.substr(run.err.size() - c.message.size()), c.message) << run.err;
  }
}

}  // namespace
}  // namespace quorlex::test
