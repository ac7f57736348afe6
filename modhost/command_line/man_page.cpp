#include "command_line/man_page.h"

#include "command_line/command_table.h"
#include "command_line/doc_text.h"
#include "command_line/version.h"

namespace modhost::cli {

namespace {

// Backslashes and dashes escaped, and a line that would begin with a
// control character guarded.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
  return out;
}

void writeText(std::string& out, const std::string& text) {
  bool first = true;
  for (const TextBlock& block : textBlocks(text)) {
    if (!first) out += ".IP\n";
    first = false;
    if (!block.literal) {
      out += escaped(block.lines[0]) + "\n";
      continue;
    }
    out += ".nf\n";
    for (const std::string& line : block.lines) out += escaped(line) + "\n";
    out += ".fi\n";
  }
}

void writeParagraphs(std::string& out, const std::string& text) {
  for (const TextBlock& block : textBlocks(text)) {
    out += ".PP\n";
    if (!block.literal) {
      out += escaped(block.lines[0]) + "\n";
      continue;
    }
    out += ".RS\n.nf\n";
    for (const std::string& line : block.lines) out += escaped(line) + "\n";
    out += ".fi\n.RE\n";
  }
}

void writeOption(std::string& out, const OptionDoc& option) {
  out += ".TP\n";
  if (!option.shortName.empty()) out += "\\fB" + escaped(option.shortName) + "\\fR, ";
  out += "\\fB\\-\\-" + escaped(option.name) + "\\fR";
  if (!option.value.empty()) out += " \\fI" + escaped(option.value) + "\\fR";
  out += "\n";
  writeText(out, option.help);
}

void writeExitCodes(std::string& out, const std::vector<ExitCodeDoc>& codes) {
  for (const ExitCodeDoc& code : codes) {
    out += ".TP\n.B " + std::to_string(code.code) + "\n";
    out += escaped(code.meaning) + "\n";
  }
}

std::string synopsisLine(const CommandDoc& command) {
  std::string line = ".B modhost " + escaped(command.name) + "\n";
  for (const ArgumentDoc& argument : command.arguments)
    line += argument.optional ? ".RI [ " + argument.name + " ]\n" : ".I " + argument.name + "\n";
  for (const OptionDoc& option : command.options)
    if (option.required)
      line += "\\fB\\-\\-" + escaped(option.name) + "\\fR \\fI" + escaped(option.value) + "\\fR\n";
  if (!command.options.empty()) line += "[\\fIoptions\\fR]\n";
  return line;
}

}  // namespace

std::string manPage(const ProgramDoc& program) {
  std::string out;
  out += ".\\\" The manual of modhost, made from its command table; edit that instead.\n";
  out += ".TH MODHOST 1 \"\" \"modhost " + std::string(kProgramVersion) + "\" \"User Commands\"\n";
  out += ".SH NAME\nmodhost \\- " + escaped(program.summary) + "\n";
  out += ".SH SYNOPSIS\n";
  for (const CommandDoc& command : program.commands)
    if (command.shown()) out += synopsisLine(command) + ".br\n";
  out += ".B modhost\n.I COMMAND\n.B \\-\\-help\n.br\n";
  out += ".B modhost \\-\\-help\n.br\n.B modhost \\-\\-version\n";
  out += ".SH DESCRIPTION\n";
  writeParagraphs(out, program.description);
  writeParagraphs(out, program.notes);
  out += ".SH OPTIONS\n";
  for (const OptionDoc& option : program.options) writeOption(out, option);
  out += ".SH COMMANDS\n";
  for (const CommandDoc& command : program.commands) {
    if (!command.shown()) continue;
    out += ".SS \"" + escaped(command.synopsis()) + "\"\n";
    writeParagraphs(out, command.description);
    for (const OptionDoc& option : command.options)
      if (option.shown()) writeOption(out, option);
    writeOption(out, flag("help", "show the command's help"));
    if (!command.notes.empty()) writeParagraphs(out, command.notes);
    out += ".PP\nExit codes:\n";
    writeExitCodes(out, command.exitCodes);
  }
  out += ".SH EXIT STATUS\n";
  writeExitCodes(out, program.exitCodes);
  if (!program.examples.empty()) {
    out += ".SH EXAMPLES\n";
    // The command as written, unfilled and unhyphenated, so that it can be
    // pasted; quotes in it are its own.
    for (const auto& [command, meaning] : program.examples) {
      out += ".PP\n.nf\n";
      for (const std::string& line : wrapCommand(command, 72))
        out += "\\fB" + escaped(line) + "\\fR\n";
      out += ".fi\n.RS\n" + escaped(meaning) + "\n.RE\n";
    }
  }
  if (!program.environment.empty()) {
    out += ".SH ENVIRONMENT\n";
    for (const auto& [name, meaning] : program.environment)
      out += ".TP\n.B " + escaped(name) + "\n" + escaped(meaning) + "\n";
  }
  return out;
}

}  // namespace modhost::cli
