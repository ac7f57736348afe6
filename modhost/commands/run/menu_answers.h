// Answers to the pop-up menus that a server deploys: the --menu-choice
// answers in order, then, on a terminal, the user's. Without either the
// answer is "no choice" and an error is kept, so that the run can be
// stopped with a message that says to pass --menu-choice.
#pragma once

#include <deque>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/host.h"

namespace modhost::cli {

struct MenuAnswer {
  int choice = -1;                   // an item index, or -1 for none
  std::optional<std::string> error;  // why `text` answers nothing
};

// Resolves one answer: "none" (or -1), an item index, or an item's text
// (exact, else case-insensitive when only one item matches).
MenuAnswer resolveMenuAnswer(const std::string& text, const std::vector<std::string>& items);

// "0 \"Base\", 1 \"Front\", 2 \"< All Sets >\"": a menu's items for messages.
std::string describeMenuItems(const std::vector<std::string>& items);

// Shows the numbered items on `prompt` and reads answers from `in` until one
// resolves; end of input is no choice.
int promptForMenuChoice(const MenuShown& menu, std::istream& in, std::ostream& prompt);

class MenuAnswers {
 public:
  MenuAnswers(std::vector<std::string> scripted, bool interactive, std::istream& in,
              std::ostream& prompt);

  // For HostSettings::menuPrompt.
  int answer(const MenuShown& menu);

  // Set when a menu could not be answered; the first problem only.
  const std::optional<std::string>& error() const { return error_; }
  std::size_t unused() const { return scripted_.size(); }

 private:
  std::deque<std::string> scripted_;
  bool interactive_;
  std::istream& in_;
  std::ostream& prompt_;
  std::optional<std::string> error_;
};

}  // namespace modhost::cli
