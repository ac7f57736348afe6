#include "command_line/index_list.h"

#include <algorithm>
#include <charconv>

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

struct Written {
  std::string_view written;  // as on the command line
  std::string text;          // with the escapes undone
};

// The items between unescaped commas.
std::vector<Written> splitItems(std::string_view text) {
  std::vector<Written> items(1);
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

IndexListSyntax readIndexList(std::string_view text, std::string_view what, bool named) {
  IndexListSyntax result;
  result.list.text = std::string(text);
  const std::string kind(what);
  auto fail = [&](std::string message) {
    result.list.items.clear();
    result.error = std::move(message);
    return result;
  };
  if (text == "all") {
    result.list.items.push_back({IndexItem::Kind::kAll, 0, 0, "", "", "all"});
    return result;
  }
  if (text.empty())
    return fail("the " + kind + " list is empty; give indices such as 0,3,7-9, or all");
  for (const Written& item : splitItems(text)) {
    IndexItem read;
    read.written = std::string(item.written);
    if (std::size_t colon = item.text.find(':'); named && colon != std::string::npos) {
      read.kind = IndexItem::Kind::kName;
      read.nameKind = item.text.substr(0, colon);
      read.name = item.text.substr(colon + 1);
      result.list.items.push_back(std::move(read));
      continue;
    }
    if (item.text == "all") {
      result.list.items.push_back(std::move(read));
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
    read.kind = IndexItem::Kind::kRange;
    read.first = *first;
    read.last = *second;
    result.list.items.push_back(std::move(read));
  }
  return result;
}

std::optional<std::string> markIndexList(const IndexList& list, std::span<std::uint8_t> chosen,
                                         std::string_view what, const NamedItemResolver& named) {
  const std::string kind(what);
  const std::size_t count = chosen.size();
  const std::string last = count == 0 ? "there are no " + kind + "s"
                                      : "the last " + kind + " is " + std::to_string(count - 1);
  std::fill(chosen.begin(), chosen.end(), std::uint8_t(0));
  for (const IndexItem& item : list.items) {
    switch (item.kind) {
      case IndexItem::Kind::kAll:
        std::fill(chosen.begin(), chosen.end(), std::uint8_t(1));
        break;
      case IndexItem::Kind::kName:
        if (auto problem = named ? named(item.nameKind, item.name, chosen)
                                 : std::optional<std::string>("names are not taken here"))
          return quoted(item.written) +
                 (item.written.size() == list.text.size() ? "" : " in " + quoted(list.text)) +
                 ": " + *problem;
        break;
      case IndexItem::Kind::kRange:
        if (item.last >= std::uint64_t(count))
          return kind + " " + std::to_string(item.last) + " in " + quoted(list.text) +
                 " is past the end: " + last + " (indices count from 0)";
        std::fill(chosen.begin() + std::ptrdiff_t(item.first),
                  chosen.begin() + std::ptrdiff_t(item.last) + 1, std::uint8_t(1));
        break;
    }
  }
  return std::nullopt;
}

std::optional<std::string> parseIndexList(std::string_view text, std::span<std::uint8_t> chosen,
                                          std::string_view what, const NamedItemResolver& named) {
  IndexListSyntax syntax = readIndexList(text, what, bool(named));
  if (syntax.error) return syntax.error;
  return markIndexList(syntax.list, chosen, what, named);
}

}  // namespace modhost::cli
