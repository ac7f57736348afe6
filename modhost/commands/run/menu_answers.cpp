#include "commands/run/menu_answers.h"

#include <algorithm>
#include <cctype>

#include "command_line/menu_choice.h"
#include "text/display_text.h"

namespace modhost::cli {

namespace {

std::string lowered(std::string text) {
  for (char& c : text) c = char(std::tolower(std::uint8_t(c)));
  return text;
}

std::string trimmed(const std::string& text) {
  std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  std::size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

std::string menuName(const MenuShown& menu) {
  return menu.title.empty() ? "the menu" : "the menu " + quotedForDisplay(menu.title);
}

}  // namespace

std::string describeMenuItems(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += ", ";
    text += std::to_string(i) + " " + quotedForDisplay(items[i]);
  }
  return text.empty() ? "no items" : text;
}

MenuAnswer resolveMenuAnswer(const std::string& text, const std::vector<std::string>& items) {
  MenuAnswer answer;
  const std::string range = items.empty()
                                ? "the menu has no items, so only none answers it"
                                : "pass an index from 0 to " + std::to_string(items.size() - 1) +
                                      ", an item's text, or none";
  const MenuChoice choice = readMenuChoice(text);
  if (choice.kind == MenuChoice::Kind::kNone) return answer;
  if (choice.kind == MenuChoice::Kind::kIndex) {
    if (choice.index < items.size()) {
      answer.choice = int(choice.index);
      return answer;
    }
    answer.error = "menu choice " + text + " is past the last item; " + range;
    return answer;
  }
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i] == text || displayUtf8(items[i]) == text) {
      answer.choice = int(i);
      return answer;
    }
  std::optional<std::size_t> match;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (lowered(displayUtf8(items[i])) != lowered(text)) continue;
    if (match) {
      answer.error = "menu choice \"" + text + "\" matches several items; give its index";
      return answer;
    }
    match = i;
  }
  if (match) {
    answer.choice = int(*match);
    return answer;
  }
  answer.error = "menu choice \"" + text + "\" is no item of the menu (" +
                 describeMenuItems(items) + "); " + range;
  return answer;
}

int promptForMenuChoice(const MenuShown& menu, std::istream& in, std::ostream& prompt) {
  prompt << (menu.title.empty() ? std::string("Menu") : lineForDisplay(menu.title)) << '\n';
  for (std::size_t i = 0; i < menu.items.size(); ++i)
    prompt << "  " << i << "  " << lineForDisplay(menu.items[i]) << '\n';
  std::string line;
  for (;;) {
    prompt << "Choice (index or text; none to close the menu): " << std::flush;
    if (!std::getline(in, line)) {
      prompt << "\n";
      return -1;
    }
    line = trimmed(line);
    if (line.empty()) continue;
    MenuAnswer answer = resolveMenuAnswer(line, menu.items);
    if (!answer.error) return answer.choice;
    prompt << *answer.error << '\n';
  }
}

MenuAnswers::MenuAnswers(std::vector<std::string> scripted, bool interactive, std::istream& in,
                         std::ostream& prompt)
    : scripted_(scripted.begin(), scripted.end()),
      interactive_(interactive),
      in_(in),
      prompt_(prompt) {}

int MenuAnswers::answer(const MenuShown& menu) {
  // After a failed answer the rest of the run is discarded; answer nothing.
  if (error_) return -1;
  if (!scripted_.empty()) {
    std::string text = scripted_.front();
    scripted_.pop_front();
    MenuAnswer resolved = resolveMenuAnswer(text, menu.items);
    if (resolved.error) error_ = "--menu-choice for " + menuName(menu) + ": " + *resolved.error;
    return resolved.choice;
  }
  if (interactive_) return promptForMenuChoice(menu, in_, prompt_);
  error_ = "the server deployed " + menuName(menu) + " (" + describeMenuItems(menu.items) +
           ") and standard input is not a terminal to ask on; pass --menu-choice with an " +
           "index, an item's text or none";
  return -1;
}

}  // namespace modhost::cli
