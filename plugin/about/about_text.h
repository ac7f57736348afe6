// The About panel's list of text lines and markup tags.
#pragma once

namespace quorlex {

// 17 entries and a terminating null; set up at load, never changed.
extern const char* const AboutText[18];

// What an entry of a text list is. Tags are matched as whole entries
// without regard to the case of ASCII letters; anything else is a line.
enum class AboutEntry {
  kTextLine,
  kDivider,    // "<HDIV>"
  kEmptyLine,  // "<VTAB>"
  kYellow,     // "<YELLOW>"
  kBlack,      // "<BLACK>"
};

AboutEntry classifyAboutEntry(const char* entry);

}  // namespace quorlex
