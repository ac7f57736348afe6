#include "command_line/key_list.h"

#include <cctype>
#include <charconv>

namespace modhost::cli {

namespace {

struct NamedKey {
  const char* name;
  int code;
};

constexpr NamedKey kNamedKeys[] = {
    {"enter", 13}, {"escape", 27}, {"esc", 27}, {"space", 32}, {"tab", 9}, {"backspace", 8},
};

std::optional<int> keyCode(std::string_view item) {
  std::string lower;
  for (char c : item) lower += char(std::tolower(static_cast<unsigned char>(c)));
  for (const NamedKey& key : kNamedKeys)
    if (lower == key.name) return key.code;
  int base = 10;
  std::string_view digits = item;
  if (lower.rfind("0x", 0) == 0 && item.size() > 2) {
    base = 16;
    digits = item.substr(2);
  } else if (item.size() == 1 && !std::isdigit(static_cast<unsigned char>(item[0]))) {
    return static_cast<unsigned char>(item[0]);
  }
  int code = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code, base);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || code < 0 ||
      code > 0xFFFF)
    return std::nullopt;
  return code;
}

}  // namespace

KeyListResult parseKeyList(std::string_view text) {
  KeyListResult result;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) comma = text.size();
    std::string_view item = text.substr(start, comma - start);
    std::optional<int> code = keyCode(item);
    if (!code) {
      result.keys.clear();
      result.error = "\"" + std::string(item) +
                     "\" is no key; give key codes (13, 0x1B), single characters, or enter, "
                     "escape, space, tab, backspace, separated by commas";
      return result;
    }
    result.keys.push_back(*code);
    start = comma + 1;
  }
  return result;
}

}  // namespace modhost::cli
