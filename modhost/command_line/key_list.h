// Keys for --keys: comma-separated key codes (decimal or 0x hex), single
// characters, or names: enter, escape (esc), space, tab, backspace.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace modhost::cli {

struct KeyListResult {
  std::vector<int> keys;
  std::optional<std::string> error;
};

KeyListResult parseKeyList(std::string_view text);

}  // namespace modhost::cli
