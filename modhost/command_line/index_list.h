// Index lists on the command line: comma-separated indices and inclusive
// ranges ("0,3,7-9"), or "all". Indices are 0-based. A list may also take
// named items, KIND:NAME ("surface:Glass"), which its user resolves; in a
// name, "\," stands for a comma and "\\" for a backslash. The parser reads
// a list's writing (readIndexList); the command resolves it against the
// elements it has (resolveIndexList).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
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

struct IndexListResult {
  std::vector<std::size_t> indices;  // ascending, without repeats
  std::optional<std::string> error;  // what is wrong with the list, if anything
};

// Marks in `chosen` (one flag per element) what KIND:NAME names; returns
// what is wrong with the item instead, if anything.
using NamedItemResolver = std::function<std::optional<std::string>(
    const std::string& kind, const std::string& name, std::vector<bool>& chosen)>;

// The elements 0 to count-1 that `list` names; an index past the end, or a
// name that `named` refuses, is an error.
IndexListResult resolveIndexList(const IndexList& list, std::size_t count, std::string_view what,
                                 const NamedItemResolver& named = {});

// Both: `text` read and resolved.
IndexListResult parseIndexList(std::string_view text, std::size_t count, std::string_view what,
                               const NamedItemResolver& named = {});

}  // namespace modhost::cli
