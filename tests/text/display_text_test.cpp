// The one rule by which modhost shows bytes to a person (text/display_text.h),
// a row a case: each column is what one of its forms makes of the bytes.
#include "text/display_text.h"

#include <gtest/gtest.h>

#include <string>

namespace modhost {
namespace {

struct Shown {
  std::string bytes;
  std::string text;    // displayUtf8
  std::string quoted;  // quotedForDisplay
  std::string line;    // lineForDisplay
  std::string code;    // codeForDisplay
};

TEST(DisplayText, EveryFormFollowsTheOneRule) {
  const Shown cases[] = {
      {"Brick", "Brick", "\"Brick\"", "Brick", "Brick"},
      {"", "", "\"\"", "", ""},
      // Valid UTF-8 ("Über", an emoji) is kept; a code is no text.
      {"\xC3\x9C"
       "ber",
       "\xC3\x9C"
       "ber",
       "\"\xC3\x9C"
       "ber\"",
       "\xC3\x9C"
       "ber",
       "\\xC3\\x9Cber"},
      {"\xF0\x9F\x99\x82", "\xF0\x9F\x99\x82", "\"\xF0\x9F\x99\x82\"", "\xF0\x9F\x99\x82",
       "\\xF0\\x9F\\x99\\x82"},
      // Not UTF-8 ("Café" in Latin-1; an overlong form; a lone 0xFF): the
      // whole string is Latin-1.
      {"Caf\xE9", "Caf\xC3\xA9", "\"Caf\xC3\xA9\"", "Caf\xC3\xA9", "Caf\\xE9"},
      {"\xC0\xAF", "\xC3\x80\xC2\xAF", "\"\xC3\x80\xC2\xAF\"", "\xC3\x80\xC2\xAF", "\\xC0\\xAF"},
      {"\xFF", "\xC3\xBF", "\"\xC3\xBF\"", "\xC3\xBF", "\\xFF"},
      // Control characters never break a line; Latin-1 and a control at once.
      {"two\nlines\x01", "two\nlines\x01", "\"two\\x0Alines\\x01\"", "two\\x0Alines\\x01",
       "two\\x0Alines\\x01"},
      {"\x7F\t", "\x7F\t", "\"\\x7F\\x09\"", "\\x7F\\x09", "\\x7F\\x09"},
      {"\xE9\n", "\xC3\xA9\n", "\"\xC3\xA9\\x0A\"", "\xC3\xA9\\x0A", "\\xE9\\x0A"},
      // Quotes and backslashes: escaped in quotes and in codes, a path kept
      // as it was typed.
      {"a\"b\\c", "a\"b\\c", "\"a\\\"b\\\\c\"", "a\"b\\c", "a\\\"b\\\\c"},
      {"C:\\objects\\tower.lwo", "C:\\objects\\tower.lwo", "\"C:\\\\objects\\\\tower.lwo\"",
       "C:\\objects\\tower.lwo", "C:\\\\objects\\\\tower.lwo"},
      // The code of the trace's test: 'P', '\', a line feed and 0xE9.
      {"P\\\n\xE9", "P\\\n\xC3\xA9", "\"P\\\\\\x0A\xC3\xA9\"", "P\\\\x0A\xC3\xA9",
       "P\\\\\\x0A\\xE9"},
      {std::string("\0\0\0\x01", 4), std::string("\0\0\0\x01", 4), "\"\\x00\\x00\\x00\\x01\"",
       "\\x00\\x00\\x00\\x01", "\\x00\\x00\\x00\\x01"},
  };
  for (const Shown& c : cases) {
    EXPECT_EQ(displayUtf8(c.bytes), c.text) << c.code;
    EXPECT_EQ(quotedForDisplay(c.bytes), c.quoted) << c.code;
    EXPECT_EQ(lineForDisplay(c.bytes), c.line) << c.code;
    EXPECT_EQ(codeForDisplay(c.bytes), c.code) << c.code;
  }
}

TEST(DisplayText, Utf8IsValidOnlyInItsShortestFormAndRange) {
  const std::pair<std::string, bool> cases[] = {
      {"", true},
      {"\xF0\x9F\x99\x82", true},   // U+1F642
      {"\xF4\x8F\xBF\xBF", true},   // U+10FFFF
      {"\xC0\xAF", false},          // overlong
      {"\xE0\x80\xAF", false},      // overlong in three bytes
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xE2\x82", false},          // truncated
      {"\xF4\x90\x80\x80", false},  // past U+10FFFF
      {"\x80", false},              // a continuation byte alone
  };
  for (const auto& [bytes, valid] : cases)
    EXPECT_EQ(isValidUtf8(bytes), valid) << codeForDisplay(bytes);
}

// A name cut to a number of columns keeps whole characters and escapes, and
// the quotes and the mark count in the columns.
TEST(DisplayText, ANameCutToColumnsEndsWithTheMarkAndSplitsNothing) {
  struct Cut {
    std::string bytes;
    std::size_t columns;
    std::string shown;
  };
  const Cut cases[] = {
      {"Brick", 7, "\"Brick\""},   // fits exactly
      {"Bricks", 7, "\"Br\"..."},  // one over
      {"\xC3\x9C"
       "ber alles",
       8,
       "\"\xC3\x9C"
       "be\"..."},                         // a letter in two bytes is one column
      {"ab\ncdef", 8, "\"ab\"..."},        // \x0A is not split: it takes four
      {"ab\ncdef", 11, "\"ab\\x0A\"..."},  // and fits in four
      {"a\"bcdef", 7, "\"a\"..."},         // nor \"
      {"a\"bcdef", 8, "\"a\\\"\"..."},
      {"Caf\xE9 au lait", 9, "\"Caf\xC3\xA9\"..."},  // Latin-1, shown as UTF-8
      {std::string(5000, 'x'), 40, "\"" + std::string(35, 'x') + "\"..."},
  };
  for (const Cut& c : cases) {
    std::string shown = quotedForColumns(c.bytes, c.columns);
    EXPECT_EQ(shown, c.shown) << codeForDisplay(c.bytes) << " in " << c.columns;
    EXPECT_LE(displayColumns(shown), c.columns) << shown;
  }
}

}  // namespace
}  // namespace modhost
