#include "cli/index_list.h"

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
  // The whole text must be digits: 7x stops early, and a plus sign or a leading blank does not
  // parse at all. A number beyond 64 bits also ends here.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

IndexListResult parseIndexList(std::string_view text, std::size_t count, std::string_view what) {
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
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) comma = text.size();
    std::string_view item = text.substr(start, comma - start);
    std::size_t dash = item.find('-');
    std::optional<std::uint64_t> first, second;
    if (dash == std::string_view::npos) {
      first = second = parseIndex(item);
    } else {
      first = parseIndex(item.substr(0, dash));
      second = parseIndex(item.substr(dash + 1));
    }
    if (!first || !second)
      return fail(
          quoted(item) + " in the " + kind + " list " + quoted(text) +
          " is no index or range; write 0-based indices and ranges such as 0,3,7-9, or all");
    if (*first > *second)
      return fail("the range " + quoted(item) + " in the " + kind +
                  " list runs backwards; write the lower index first");
    if (*second >= std::uint64_t(count))
      return fail(kind + " " + std::to_string(*second) + " in " + quoted(text) +
                  " is past the end: " + last + " (indices count from 0)");
    for (std::size_t i = std::size_t(*first); i <= std::size_t(*second); ++i) chosen[i] = true;
    start = comma + 1;
  }
  for (std::size_t i = 0; i < count; ++i)
    if (chosen[i]) result.indices.push_back(i);
  return result;
}

}  // namespace modhost::cli
