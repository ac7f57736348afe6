// The texts of `modhost --help` and `modhost COMMAND --help`.
#pragma once

namespace modhost::cli {

extern const char* const kMainHelp;
extern const char* const kInfoHelp;
extern const char* const kListHelp;
extern const char* const kRunHelp;
extern const char* const kViewHelp;
inline constexpr const char* kViewSynopsis = "modhost view OBJECT --png FILE [options]";

}  // namespace modhost::cli
