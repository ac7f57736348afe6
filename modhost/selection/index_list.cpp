#include "selection/index_list.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace modhost::cli {

namespace {

// 64 bits at either word size, so that a number too large for the object
// is reported as past its end, not as no number.
std::optional<std::uint64_t> parseIndex(std::string_view text) {
  std::uint64_t value = 0;
  if (text.empty()) return std::nullopt;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

struct Item {
  std::string_view written;  // as on the command line, for messages
  std::string text;          // with the escapes undone
};

// The items between unescaped commas.
std::vector<Item> splitItems(std::string_view text) {
  std::vector<Item> items(1);
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      items.back().text += text[++i];
    } else if (text[i] == ',') {
      items.back().written = text.substr(start, i - start);
      start = i + 1;
      items.emplace_back();
    } else {
      items.back().text += text[i];
    }
  }
  items.back().written = text.substr(start);
  return items;
}

}  // namespace

IndexListResult parseIndexList(std::string_view text, std::size_t count, std::string_view what,
                               const NamedItemResolver& named) {
  IndexListResult result;
  const std::string kind(what);
  const std::string last = count == 0 ? "there are no " + kind + "s"
                                      : "the last " + kind + " is " + std::to_string(count - 1);
  auto fail = [&](std::string message) {
    result.indices.clear();
    result.error = std::move(message);
    return result;
  };
  if (text == "all") {
    for (std::size_t i = 0; i < count; ++i) result.indices.push_back(i);
    return result;
  }
  if (text.empty())
    return fail("the " + kind + " list is empty; give indices such as 0,3,7-9, or all");
  std::vector<bool> chosen(count, false);
  for (const Item& item : splitItems(text)) {
    if (std::size_t colon = item.text.find(':'); named && colon != std::string::npos) {
      if (auto problem = named(item.text.substr(0, colon), item.text.substr(colon + 1), chosen))
        return fail(quoted(item.written) +
                    (item.written.size() == text.size() ? "" : " in " + quoted(text)) + ": " +
                    *problem);
      continue;
    }
    if (item.text == "all") {
      std::fill(chosen.begin(), chosen.end(), true);
      continue;
    }
    std::string_view written = item.written;
    std::size_t dash = written.find('-');
    std::optional<std::uint64_t> first, second;
    if (dash == std::string_view::npos) {
      first = second = parseIndex(written);
    } else {
      first = parseIndex(written.substr(0, dash));
      second = parseIndex(written.substr(dash + 1));
    }
    if (!first || !second)
      return fail(quoted(written) + " in the " + kind + " list " + quoted(text) +
                  " is no index or range; write 0-based indices and ranges such as 0,3,7-9" +
                  (named ? ", names such as surface:NAME," : "") + " or all");
    if (*first > *second)
      return fail("the range " + quoted(written) + " in the " + kind +
                  " list runs backwards; write the lower index first");
    if (*second >= std::uint64_t(count))
      return fail(kind + " " + std::to_string(*second) + " in " + quoted(text) +
                  " is past the end: " + last + " (indices count from 0)");
    std::fill(chosen.begin() + std::ptrdiff_t(*first), chosen.begin() + std::ptrdiff_t(*second) + 1,
              true);
  }
  for (std::size_t i = 0; i < count; ++i)
    if (chosen[i]) result.indices.push_back(i);
  return result;
}

}  // namespace modhost::cli
