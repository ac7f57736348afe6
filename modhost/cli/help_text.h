// The texts of `modhost --help` and `modhost COMMAND --help`.
#pragma once

namespace modhost::cli {

extern const char* const kMainHelp;
extern const char* const kInfoHelp;
extern const char* const kListHelp;
extern const char* const kRunHelp;

}  // namespace modhost::cli
