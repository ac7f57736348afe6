// Index lists on the command line: comma-separated indices and inclusive
// ranges ("0,3,7-9"), or "all". Indices are 0-based. A list may also take
// named items, KIND:NAME ("surface:Glass"), which its user resolves; in a
// name, "\," stands for a comma and "\\" for a backslash. The parser reads
// a list's writing (readIndexList); the command resolves it against the
// elements it has (markIndexList), range by range into a flag byte per
// element, so that "0-999999" costs one fill and no list of its indices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace modhost::cli {

// One item of a list as written.
struct IndexItem {
  enum class Kind { kAll, kRange, kName };
  Kind kind = Kind::kAll;
  std::uint64_t first = 0, last = 0;  // kRange, an index being a range of one
  std::string nameKind, name;         // kName, with the escapes undone
  std::string written;                // as on the command line, for messages
};

struct IndexList {
  std::string text;  // the whole list as given
  std::vector<IndexItem> items;
};

struct IndexListSyntax {
  IndexList list;
  std::optional<std::string> error;  // what is wrong with the writing, if anything
};

// The items of `text`; `what` names the elements in messages ("point",
// "polygon"). Without `named`, an item with a colon is an error like any
// other non-index.
IndexListSyntax readIndexList(std::string_view text, std::string_view what, bool named);

// Marks in `chosen` (one flag byte per element: 1 chosen) what KIND:NAME
// names; returns what is wrong with the item instead, if anything.
using NamedItemResolver = std::function<std::optional<std::string>(
    const std::string& kind, const std::string& name, std::span<std::uint8_t> chosen)>;

// Sets chosen[i] to 1 for each element i that `list` names and to 0 for the
// others, `chosen` holding one flag per element; returns what is wrong
// instead (an index past the end, a name that `named` refuses), `chosen`
// then left in no particular state.
std::optional<std::string> markIndexList(const IndexList& list, std::span<std::uint8_t> chosen,
                                         std::string_view what,
                                         const NamedItemResolver& named = {});

// Both: `text` read and marked.
std::optional<std::string> parseIndexList(std::string_view text, std::span<std::uint8_t> chosen,
                                          std::string_view what,
                                          const NamedItemResolver& named = {});

}  // namespace modhost::cli
