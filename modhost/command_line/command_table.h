// The one description of modhost's commands and options. `--help`, the
// option parser, the manual page and the shell completion are all made from
// it, so that they cannot disagree. Add a command's new option here.
//
// Texts are paragraphs separated by a blank line. A paragraph of prose is
// reflowed to the width of its output; a paragraph whose lines begin with a
// blank is shown as written (examples, JSON layouts).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace modhost::cli {

// What a word on the command line completes to in the shell.
enum class Completion {
  kNothing,  // a number, a list or a free text
  kFile,     // any file
  kModule,   // a module file (*.so, *.p)
  kObject,   // an LWO2 object file (*.lwo)
  kServer,   // a server name of the module given before it
  kCheck,    // a validator check id
};

struct OptionDoc {
  std::string name;   // without the dashes: "select-points"
  std::string value;  // the value's placeholder, "LIST"; empty for a flag
  std::string help;
  bool repeatable = false;
  bool hidden = false;  // internal: parsed, but neither shown nor completed
  std::string aliasOf;  // an old spelling: its value goes to this option
  Completion completes = Completion::kNothing;
  std::string shortName;  // "-V"; most options have none
  // A whole-number option: its value is checked against this range where the
  // command line is parsed, and refused as "--NAME takes MEANING from MIN to
  // MAX" (or "...MIN or more" when MAX is the type's largest).
  struct Range {
    long long least = 0, most = 0;
    std::string meaning;  // "a number of seconds"
  };
  std::optional<Range> range;

  std::string label() const;  // "--select-points LIST", "-V, --version"

  // Modifiers for the table's entries: flag("json", "...").hide()
  OptionDoc repeat() const;
  OptionDoc hide() const;
  OptionDoc oldSpellingOf(const std::string& option) const;  // hidden too
  OptionDoc completing(Completion kind) const;
  OptionDoc shortly(const std::string& shortName) const;
  OptionDoc number(long long least, long long most, const std::string& meaning) const;
};

OptionDoc flag(const std::string& name, const std::string& help);
OptionDoc valued(const std::string& name, const std::string& value, const std::string& help);

struct ArgumentDoc {
  std::string name;  // "MODULE"
  Completion completes = Completion::kNothing;
  bool optional = false;
};

struct ExitCodeDoc {
  int code;
  std::string meaning;
};

struct CommandDoc {
  std::string name;     // "run"
  std::string summary;  // one line for the list of commands
  std::vector<ArgumentDoc> arguments;
  std::string required;  // options the command needs, for the synopsis: "--png FILE"
  std::string description;
  std::vector<OptionDoc> options;  // --help is added to every command
  std::string notes;               // shown after the options
  std::vector<ExitCodeDoc> exitCodes;

  std::string synopsis() const;  // "modhost run MODULE SERVER [OBJECT] [options]"
  const OptionDoc* option(const std::string& name) const;
};

struct ProgramDoc {
  std::string name;                // "modhost"
  std::string summary;             // for the manual's NAME line
  std::string description;         // what modhost --help begins with
  std::vector<OptionDoc> options;  // of modhost itself: --help, --version
  std::string notes;               // after the list of commands
  std::vector<ExitCodeDoc> exitCodes;
  std::vector<CommandDoc> commands;
  std::vector<std::pair<std::string, std::string>> examples;     // command line, what it does
  std::vector<std::pair<std::string, std::string>> environment;  // name, meaning
};

const ProgramDoc& programDoc();

// Whether this build draws views (`view`, `run --view`; Cairo), and what
// modhost says when asked for them where it does not: the command and the
// option are then absent from the table, the help and the manual.
bool viewsInThisBuild();
extern const char* const kNoViewsMessage;
const CommandDoc* findCommand(const std::string& name);
// The command's table entry; throws std::logic_error for a name not in it.
const CommandDoc& commandDoc(const std::string& name);

}  // namespace modhost::cli
