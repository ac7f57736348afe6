// Index lists on the command line: comma-separated indices and inclusive
// ranges ("0,3,7-9"), or "all". Indices are 0-based.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace modhost::cli {

struct IndexListResult {
  std::vector<std::size_t> indices;  // ascending, without repeats
  std::optional<std::string> error;  // what is wrong with the list, if anything
};

// Parses `text` for elements 0 to count-1; an index past the end is an error.
// `what` names the elements in messages ("point", "polygon").
IndexListResult parseIndexList(std::string_view text, std::size_t count, std::string_view what);

}  // namespace modhost::cli
