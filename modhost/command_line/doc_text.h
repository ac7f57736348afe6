// The paragraphs of a text in the command table, for the renderers of
// --help and of the manual page.
#pragma once

#include <string>
#include <vector>

namespace modhost::cli {

struct TextBlock {
  bool literal = false;            // shown line by line as written
  std::vector<std::string> lines;  // prose: one entry, the words joined
};

// Splits at blank lines; a block whose first line begins with a blank is
// literal, any other is prose with its line breaks turned into spaces.
std::vector<TextBlock> textBlocks(const std::string& text);

// Prose broken into lines of at most `width` characters (a longer word
// stands alone on its line).
std::vector<std::string> wrapWords(const std::string& prose, std::size_t width);

// A command line broken into lines of at most `width` characters, each but
// the last ending in " \\" and each but the first indented by two blanks,
// so that it can be pasted into a shell; never between an option and its
// value.
std::vector<std::string> wrapCommand(const std::string& command, std::size_t width);

}  // namespace modhost::cli
