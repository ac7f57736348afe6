// How bytes from object files and modules (names, codes, paths: 8-bit
// strings of unknown encoding) are shown to a person, the one rule for all
// of modhost's output:
// - text is shown as UTF-8 where it is valid UTF-8, and taken as Latin-1
//   otherwise (the whole string, so that a name reads the same everywhere);
// - a control character (below 0x20, and 0x7F) is \xNN, so that nothing
//   shown ever breaks a line;
// - in double quotes, the quote and the backslash are escaped (\", \\);
// - a four-character code is no text: a byte outside printable ASCII is
//   \xNN, the quote and the backslash \" and \\, so that "\x00\x00\x00\x01"
//   is the code 1.
#pragma once

#include <string>
#include <string_view>

namespace modhost {

bool isValidUtf8(std::string_view bytes);
// The bytes as UTF-8 text: unchanged when valid, else converted from Latin-1.
// For JSON and for matching what a person types.
std::string displayUtf8(std::string_view bytes);
// displayUtf8 in double quotes, escaped: a name in a line of plain output.
std::string quotedForDisplay(std::string_view bytes);
// displayUtf8 with only the control characters escaped: a path at the head
// of a message, shown as the person typed it.
std::string lineForDisplay(std::string_view bytes);
// A code or chunk ID, "SURF", "P\\\x0A\xE9".
std::string codeForDisplay(std::string_view bytes);

// The columns that text made by the functions above takes on a terminal:
// one a character (an escape such as \x0A is four).
std::size_t displayColumns(std::string_view shown);
// What follows a name cut short, after its closing quote (ASCII, so that
// every console and the manual page show it).
inline constexpr std::string_view kCutMark = "...";
// quotedForDisplay in at most `columns` columns (beyond the quotes and the
// mark): a longer name
// is its head in quotes followed by kCutMark, "Long na"..., never cut
// inside a character or an escape.
std::string quotedForColumns(std::string_view bytes, std::size_t columns);

}  // namespace modhost
