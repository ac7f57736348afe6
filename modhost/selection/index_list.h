// Index lists on the command line: comma-separated indices and inclusive
// ranges ("0,3,7-9"), or "all". Indices are 0-based. A caller may also take
// named items, KIND:NAME ("surface:Glass"), which it resolves itself; in a
// name, "\," stands for a comma and "\\" for a backslash.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace modhost::cli {

struct IndexListResult {
  std::vector<std::size_t> indices;  // ascending, without repeats
  std::optional<std::string> error;  // what is wrong with the list, if anything
};

// Marks in `chosen` (one flag per element) what KIND:NAME names; returns
// what is wrong with the item instead, if anything.
using NamedItemResolver = std::function<std::optional<std::string>(
    const std::string& kind, const std::string& name, std::vector<bool>& chosen)>;

// Parses `text` for elements 0 to count-1; an index past the end is an error.
// `what` names the elements in messages ("point", "polygon"). Without
// `named`, an item with a colon is an error like any other non-index.
IndexListResult parseIndexList(std::string_view text, std::size_t count, std::string_view what,
                               const NamedItemResolver& named = {});

}  // namespace modhost::cli
