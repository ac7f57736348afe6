#include "command_line/menu_choice.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace modhost::cli {

MenuChoice readMenuChoice(const std::string& text) {
  MenuChoice choice;
  if (text == "none" || text == "-1") {
    choice.kind = MenuChoice::Kind::kNone;
  } else if (!text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
               return std::isdigit(std::uint8_t(c)) != 0;
             })) {
    choice.kind = MenuChoice::Kind::kIndex;
    std::from_chars(text.data(), text.data() + text.size(), choice.index);  // too large: max
  }
  return choice;
}

}  // namespace modhost::cli
