// Menu answers: resolved from indices and texts, scripted or prompted.
#include "commands/run/menu_answers.h"

#include <gtest/gtest.h>

#include <sstream>

namespace modhost::cli {
namespace {

TEST(MenuAnswer, ResolvesIndicesTextsAndNone) {
  const std::vector<std::string> items = {"Base", "Front", "10", "Caf\xE9", "< All Sets >"};
  struct Case {
    const char* text;
    int choice;
  };
  const Case cases[] = {
      {"0", 0},
      {"4", 4},
      {"none", -1},
      {"-1", -1},
      {"Front", 1},
      {"front", 1},  // case-insensitive when unique
      {"< All Sets >", 4},
      {"2", 2},            // an index before an item's text
      {"Caf\xC3\xA9", 3},  // a Latin-1 item named in UTF-8
      {"Caf\xE9", 3},
  };
  for (const Case& c : cases) {
    MenuAnswer answer = resolveMenuAnswer(c.text, items);
    EXPECT_FALSE(answer.error) << c.text << ": " << answer.error.value_or("");
    EXPECT_EQ(answer.choice, c.choice) << c.text;
  }
}

TEST(MenuAnswer, RejectsWhatNamesNoItem) {
  const std::vector<std::string> items = {"Top", "TOP", "< All Sets >"};
  struct Case {
    const char* text;
    const char* inMessage;
  };
  const Case cases[] = {
      {"3", "past the last item"},
      {"99999999999999", "past the last item"},
      {"Side", "no item of the menu (0 \"Top\", 1 \"TOP\", 2 \"< All Sets >\")"},
      {"top", "several items"},
      {"", "no item"},
  };
  for (const Case& c : cases) {
    MenuAnswer answer = resolveMenuAnswer(c.text, items);
    ASSERT_TRUE(answer.error) << c.text;
    EXPECT_NE(answer.error->find(c.inMessage), std::string::npos) << *answer.error;
    EXPECT_EQ(answer.choice, -1);
  }
}

TEST(MenuAnswer, PromptShowsNumberedItemsAndAsksAgainUntilAnAnswerResolves) {
  MenuShown menu{"Selection Sets", {"Base", "Front", "< All Sets >"}, -1};
  std::istringstream in("\nSide\n  front  \n");
  std::ostringstream prompt;
  EXPECT_EQ(promptForMenuChoice(menu, in, prompt), 1);
  std::string shown = prompt.str();
  EXPECT_EQ(shown.find("Selection Sets\n  0  Base\n  1  Front\n  2  < All Sets >\n"), 0u) << shown;
  EXPECT_NE(shown.find("\"Side\" is no item"), std::string::npos) << shown;
  std::istringstream ended("");
  EXPECT_EQ(promptForMenuChoice(menu, ended, prompt), -1) << "end of input closes the menu";
}

TEST(MenuAnswers, ScriptedAnswersComeFirstThenTheErrorWithoutATerminal) {
  MenuShown menu{"Selection Sets", {"Base", "Front", "< All Sets >"}, -1};
  std::istringstream in;
  std::ostringstream prompt;
  MenuAnswers answers({"< All Sets >", "0"}, false, in, prompt);
  EXPECT_EQ(answers.answer(menu), 2);
  EXPECT_EQ(answers.unused(), 1u);
  EXPECT_EQ(answers.answer(menu), 0);
  EXPECT_FALSE(answers.error());
  EXPECT_EQ(answers.answer(menu), -1);
  ASSERT_TRUE(answers.error());
  EXPECT_NE(answers.error()->find("pass --menu-choice"), std::string::npos);
  EXPECT_TRUE(prompt.str().empty()) << "nothing is asked without a terminal";
}

TEST(MenuAnswers, AnUnresolvedScriptedAnswerStopsTheRest) {
  MenuShown menu{"Selection Sets", {"Base", "< All Sets >"}, -1};
  std::istringstream in("0\n");
  std::ostringstream prompt;
  MenuAnswers answers({"Side"}, true, in, prompt);
  EXPECT_EQ(answers.answer(menu), -1);
  ASSERT_TRUE(answers.error());
  EXPECT_NE(answers.error()->find("--menu-choice for the menu \"Selection Sets\""),
            std::string::npos);
  EXPECT_EQ(answers.answer(menu), -1) << "no prompt after a failed answer";
  EXPECT_TRUE(prompt.str().empty());
}

}  // namespace
}  // namespace modhost::cli
