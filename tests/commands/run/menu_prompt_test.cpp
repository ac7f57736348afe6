// The pop-up menu without --menu-choice: an error without a terminal, a
// prompt on one.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "modhost_process.h"

namespace quorlex::test {
namespace {

std::vector<std::string> menuRun(std::vector<std::string> extra = {}) {
  std::vector<std::string> args = {"run",         modulePath(),      "KZ-R_SelectWithSelectionSet",
                                   examplePath(), "--select-points", "1"};
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

TEST(MenuPrompt, WithoutATerminalTheRunStopsAndSaysToPassMenuChoice) {
  for (const std::vector<std::string>& extra :
       {std::vector<std::string>{}, {"--json"}, {"--trace"}}) {
    ProcessResult run = runModhost(menuRun(extra), "1\n");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "") << "no outcome is reported";
    std::string last = run.err.substr(run.err.rfind("modhost run: "));
    EXPECT_EQ(
        last,
        "modhost run: the server deployed the menu \"Selection Sets\" (0 \"Base\", 1 \"Front\", "
        "2 \"< All Sets >\") and standard input is not a terminal to ask on; pass "
        "--menu-choice with an index, an item's text or none; the object was left "
        "unchanged\n");
  }
  // The module was answered "no choice", so it ended its edit without a change.
  ProcessResult traced = runModhost(menuRun({"--trace"}));
  EXPECT_NE(traced.err.find("deployMenu(menu, panel, 0) -> -1\n"), std::string::npos) << traced.err;
  EXPECT_EQ(traced.err.find("selectPoint("), std::string::npos) << traced.err;
}

TEST(MenuPrompt, OnATerminalTheUserPicksAnItem) {
  ProcessResult run = runModhostOnTerminal(menuRun({"--json"}), "Choice", "Front\n");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(run.out.find("Selection Sets\r\n  0  Base\r\n  1  Front\r\n  2  < All Sets >\r\n"),
            std::string::npos)
      << run.out;
  std::size_t json = run.out.find("{\"server\"");
  ASSERT_NE(json, std::string::npos) << run.out;
  nlohmann::json outcome = nlohmann::json::parse(run.out.substr(json));
  EXPECT_EQ(outcome["menus"][0]["choice"], 1);
  EXPECT_EQ(outcome["after"]["points"], nlohmann::json({0, 1, 4, 5, 8, 9, 12, 13}));
}

TEST(MenuPrompt, OnATerminalEndOfInputClosesTheMenu) {
  ProcessResult run = runModhostOnTerminal(menuRun(), "Choice", "\x04");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(run.out.find("-> none"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Points:   1 selected -> 1 (+0 -0)"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace quorlex::test
