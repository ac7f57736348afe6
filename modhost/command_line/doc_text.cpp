#include "command_line/doc_text.h"

#include <algorithm>
#include <sstream>

namespace modhost::cli {

std::vector<TextBlock> textBlocks(const std::string& text) {
  std::vector<TextBlock> blocks;
  std::istringstream lines(text);
  std::string line;
  bool open = false;
  while (std::getline(lines, line)) {
    if (line.find_first_not_of(' ') == std::string::npos) {
      open = false;
      continue;
    }
    if (!open) {
      blocks.push_back({line[0] == ' ', {}});
      open = true;
    }
    TextBlock& block = blocks.back();
    if (block.literal)
      block.lines.push_back(line);
    else if (block.lines.empty())
      block.lines.push_back(line);
    else
      block.lines[0] += " " + line;
  }
  return blocks;
}

std::vector<std::string> wrapWords(const std::string& prose, std::size_t width) {
  std::vector<std::string> lines;
  std::istringstream words(prose);
  std::string word;
  std::string line;
  while (words >> word) {
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::vector<std::string> wrapCommand(const std::string& command, std::size_t width) {
  // The blank after an option that takes a value holds them together.
  constexpr char kGlue = '\x1f';
  std::string glued = command;
  for (std::size_t at = glued.find(" --"); at != std::string::npos; at = glued.find(" --", at + 1))
    if (std::size_t gap = glued.find(' ', at + 1);
        gap != std::string::npos && glued.compare(gap + 1, 2, "--") != 0)
      glued[gap] = kGlue;
  std::vector<std::string> lines = wrapWords(glued, width - 4);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::replace(lines[i].begin(), lines[i].end(), kGlue, ' ');
    if (i > 0) lines[i] = "  " + lines[i];
    if (i + 1 < lines.size()) lines[i] += " \\";
  }
  return lines;
}

}  // namespace modhost::cli
