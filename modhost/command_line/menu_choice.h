// An answer to a pop-up menu as written, the way --menu-choice and the
// prompt of `modhost run` take it: none (or -1), an item index, or an
// item's text. Which item it names is for the menu to say.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

namespace modhost::cli {

struct MenuChoice {
  enum class Kind { kNone, kIndex, kText };
  Kind kind = Kind::kText;
  // kIndex; a number too large for any menu stays past its last item.
  std::uint64_t index = std::numeric_limits<std::uint64_t>::max();
};

MenuChoice readMenuChoice(const std::string& text);

}  // namespace modhost::cli
