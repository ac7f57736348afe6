// Option values refused through the real modhost: every command words a
// refusal of one kind of value the same way, starts it with its name and
// exits with 2; the same option means the same in every command.
#include <gtest/gtest.h>

#include "command_line/command_table.h"
#include "modhost_process.h"

namespace quorlex::test {
namespace {

using modhost::cli::CommandDoc;
using modhost::cli::OptionDoc;
using modhost::cli::ValueKind;

// The arguments that make each command's line whole, but for the option
// tried; view's --png goes to `scratch`.
std::vector<std::string> wholeLine(const std::string& command, const std::string& scratch) {
  if (command == "info") return {"info", examplePath()};
  if (command == "list") return {"list", modulePath()};
  if (command == "run") return {"run", modulePath(), "KZ-R_SelectWithSurface", examplePath()};
  if (command == "validate") return {"validate", modulePath()};
  if (command == "view") return {"view", examplePath(), "--png", scratch + "/view.png"};
  ADD_FAILURE() << "no whole line for " << command;
  return {command};
}

std::vector<std::string> plus(std::vector<std::string> line, const std::vector<std::string>& more) {
  line.insert(line.end(), more.begin(), more.end());
  return line;
}

void expectRefusal(const std::vector<std::string>& args, const std::string& expected) {
  std::string shown;
  for (const std::string& arg : args) shown += " " + arg;
  ProcessResult run = runModhost(args);
  EXPECT_EQ(run.exitCode, 2) << shown << ": " << run.err;
  EXPECT_EQ(run.out, "") << shown;
  EXPECT_EQ(run.err, expected + "\n") << shown;
}

TEST(OptionRefusals, EachKindIsWordedOneWayByEveryCommand) {
  const std::string scratch = scratchDirectory();
  const std::string seconds = "takes a number of seconds from 0 (no limit) to 86400";
  const std::string layer = "--layer takes a layer number from 0 to 65535";
  struct Case {
    std::string command;
    std::vector<std::string> options;
    std::string message;  // after "modhost COMMAND: "
  };
  const std::vector<Case> cases = {
      // A whole number past its range, and no number at all.
      {"info", {"--layer", "99999999999"}, layer + ", not \"99999999999\""},
      {"info", {"--layer", "two"}, layer + ", not \"two\""},
      {"run", {"--layer", "99999999999"}, layer + ", not \"99999999999\""},
      {"view", {"--layer", "-1"}, layer + ", not \"-1\""},
      {"run",
       {"--server-version", "3.0"},
       "--server-version takes a server version from 0 to 2147483647, not \"3.0\""},
      {"validate", {"--level", "5"}, "--level takes a level from 1 to 4, not \"5\""},
      {"validate",
       {"-j0"},
       "--jobs takes a number of checks to run at once from 1 to 1024, not \"0\""},
      {"validate", {"--seed="}, "--seed takes a seed from 0 to 4294967295, not \"\""},
      // The time limit of the command's child processes, the same in all three.
      {"list", {"--timeout", "86401"}, "--timeout " + seconds + ", not \"86401\""},
      {"run", {"--timeout", "86401"}, "--timeout " + seconds + ", not \"86401\""},
      {"validate", {"--timeout", "86401"}, "--timeout " + seconds + ", not \"86401\""},
      {"list", {"--timeout", "1.5"}, "--timeout " + seconds + ", not \"1.5\""},
      {"validate",
       {"--run-timeout", "0"},
       "--run-timeout takes a number of seconds from 1 to 604800, not \"0\""},
      // A size and a share.
      {"view",
       {"--size", "800"},
       "--size takes WxH, a width and a height in pixels each from 200 to 4096, such as "
       "1600x1200, not \"800\""},
      {"validate",
       {"--share", "2/2"},
       "--share takes I/N, a share of a check's sweeps (I from 0 to N - 1, N from 1 to 1024), "
       "not \"2/2\""},
  };
  for (const Case& c : cases)
    expectRefusal(plus(wholeLine(c.command, scratch), c.options),
                  "modhost " + c.command + ": " + c.message);

  // A required option left out (view's one of two), and too few arguments.
  expectRefusal({"view", examplePath()},
                "modhost view: --png FILE or --html FILE is required; usage: modhost view OBJECT "
                "[options] (see `modhost view --help`)");
  expectRefusal({"validate"},
                "modhost validate: too few arguments; usage: modhost validate MODULE [OBJECT] "
                "[options] (see `modhost validate --help`)");
}

// Every command given nothing: refused by its name, with its usage.
TEST(OptionRefusals, EveryCommandWithoutItsArgumentsShowsItsUsage) {
  for (const CommandDoc& command : modhost::cli::programDoc().commands) {
    if (!command.shown()) continue;
    ProcessResult run = runModhost({command.name});
    EXPECT_EQ(run.exitCode, 2) << command.name << ": " << run.err;
    EXPECT_EQ(run.err.rfind("modhost " + command.name + ": ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("; usage: modhost " + command.name + " "), std::string::npos) << run.err;
  }
}

// Every number-like option of every command in the table, given a word:
// refused by that command, naming the option, in the one shape.
TEST(OptionRefusals, EveryNumberOptionOfTheTableRefusesAWord) {
  const std::string scratch = scratchDirectory();
  int tried = 0;
  for (const CommandDoc& command : modhost::cli::programDoc().commands) {
    if (!command.shown()) continue;
    for (const OptionDoc& option : command.options) {
      if (option.kind != ValueKind::kWhole && option.kind != ValueKind::kSeconds &&
          option.kind != ValueKind::kSize && option.kind != ValueKind::kShare)
        continue;
      if (!option.unavailable.empty() || !option.aliasOf.empty()) continue;
      ProcessResult run =
          runModhost(plus(wholeLine(command.name, scratch), {"--" + option.name, "many"}));
      const std::string start = "modhost " + command.name + ": --" + option.name + " takes ";
      EXPECT_EQ(run.exitCode, 2) << command.name << " --" << option.name << ": " << run.err;
      EXPECT_EQ(run.err.rfind(start, 0), 0u) << run.err;
      const std::string end = ", not \"many\"\n";
      EXPECT_TRUE(run.err.size() > end.size() &&
                  run.err.compare(run.err.size() - end.size(), end.size(), end) == 0)
          << run.err;
      ++tried;
    }
  }
  EXPECT_GE(tried, 10);
}

// --timeout 0 is no limit wherever it is taken.
TEST(OptionRefusals, TimeoutZeroIsNoLimitInEveryCommand) {
  const std::string scratch = scratchDirectory();
  for (const std::vector<std::string>& args :
       {plus(wholeLine("list", scratch), {"--timeout", "0"}),
        plus(wholeLine("run", scratch), {"--timeout", "0", "--select-polygons", "0"}),
        plus(wholeLine("validate", scratch), {"--timeout", "0", "--only", "sync-code"})}) {
    ProcessResult run = runModhost(args);
    EXPECT_EQ(run.exitCode, 0) << args[0] << ": " << run.err;
  }
}

}  // namespace
}  // namespace quorlex::test
