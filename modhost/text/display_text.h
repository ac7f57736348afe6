// Names from object files and modules are 8-bit strings of unknown
// encoding. They are shown as UTF-8 where they are valid UTF-8, and taken as
// Latin-1 otherwise.
#pragma once

#include <string>
#include <string_view>

namespace modhost::cli {

bool isValidUtf8(std::string_view bytes);
// The bytes as UTF-8 text: unchanged when valid, else converted from Latin-1.
std::string displayUtf8(std::string_view bytes);
// For plain output: displayUtf8 in double quotes, with control characters,
// quotes and backslashes escaped so that a name never breaks a line.
std::string quotedForDisplay(std::string_view bytes);

}  // namespace modhost::cli
