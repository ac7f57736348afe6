#include "command_line/help_text.h"

#include <algorithm>

#include "command_line/doc_text.h"

namespace modhost::cli {

namespace {

constexpr std::size_t kWidth = 79;

// The blocks of `text`, each line after `indent` blanks; the first line of
// the first block may start at `firstColumn` already written.
void writeIndented(std::string& out, const std::string& text, std::size_t indent,
                   std::size_t firstColumn) {
  bool first = true;
  for (const TextBlock& block : textBlocks(text)) {
    if (!first) out += "\n";
    std::vector<std::string> lines =
        block.literal ? block.lines : wrapWords(block.lines[0], kWidth - indent);
    // A literal block too wide for its place moves left, as far as it must.
    std::size_t blockIndent = indent;
    if (block.literal)
      for (const std::string& line : lines)
        if (line.size() < kWidth) blockIndent = std::min(blockIndent, kWidth - line.size());
    for (const std::string& line : lines) {
      std::size_t column = first ? firstColumn : 0;
      out += std::string(blockIndent > column ? blockIndent - column : 0, ' ') + line + "\n";
      first = false;
    }
  }
}

void writeOptions(std::string& out, const std::vector<OptionDoc>& options) {
  std::size_t labelWidth = 0;
  for (const OptionDoc& option : options)
    if (option.shown()) labelWidth = std::max(labelWidth, option.label().size());
  std::size_t column = std::min<std::size_t>(labelWidth + 4, 25);
  for (const OptionDoc& option : options) {
    if (!option.shown()) continue;
    std::string label = "  " + option.label();
    out += label;
    if (label.size() + 2 > column) {
      out += "\n";
      writeIndented(out, option.help, column, 0);
    } else {
      writeIndented(out, option.help, column, label.size());
    }
  }
}

void writeExitCodes(std::string& out, const std::vector<ExitCodeDoc>& codes) {
  out += "\nExit codes:\n";
  for (const ExitCodeDoc& code : codes) {
    std::string label = "  " + std::to_string(code.code);
    out += label;
    writeIndented(out, code.meaning, 5, label.size());
  }
}

}  // namespace

std::string mainHelp(const ProgramDoc& program) {
  std::string out;
  writeIndented(out, program.description, 0, 0);
  out += "\nUsage:\n";
  for (const CommandDoc& command : program.commands)
    if (command.shown()) out += "  " + command.synopsis() + "\n";
  out += "  modhost COMMAND --help\n  modhost --help\n  modhost --version\n";
  out += "\nCommands:\n";
  std::size_t column = 0;
  for (const CommandDoc& command : program.commands)
    column = std::max(column, command.name.size() + 4);
  for (const CommandDoc& command : program.commands) {
    if (!command.shown()) continue;
    out += "  " + command.name;
    writeIndented(out, command.summary, column, command.name.size() + 2);
  }
  out += "\nOptions:\n";
  writeOptions(out, program.options);
  out += "\n";
  writeIndented(out, program.notes, 0, 0);
  writeExitCodes(out, program.exitCodes);
  out += "\nExamples:\n";
  for (const auto& [command, meaning] : program.examples) {
    for (const std::string& line : wrapCommand(command, kWidth - 2)) out += "  " + line + "\n";
    writeIndented(out, meaning, 6, 0);
  }
  out += "\nEnvironment:\n";
  for (const auto& [name, meaning] : program.environment) {
    out += "  " + name + "\n";
    writeIndented(out, meaning, 6, 0);
  }
  return out;
}

std::string commandHelp(const CommandDoc& command) {
  std::string out = "Usage: " + command.synopsis() + "\n\n";
  writeIndented(out, command.description, 0, 0);
  out += "\nOptions:\n";
  std::vector<OptionDoc> options = command.options;
  options.push_back(flag("help", "show this text"));
  writeOptions(out, options);
  if (!command.notes.empty()) {
    out += "\n";
    writeIndented(out, command.notes, 0, 0);
  }
  writeExitCodes(out, command.exitCodes);
  return out;
}

}  // namespace modhost::cli
