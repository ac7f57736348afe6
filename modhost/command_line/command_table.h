// The one description of modhost's commands and options: what an entry of a
// command and of an option holds. `--help`, the option parser, the manual
// page, the shell completion and the dispatcher are all made from the
// table, so that they cannot disagree. The table itself is the program's
// (program/command_table.cpp); each command's entry, with its options, is in
// its folder (commands/*/*_entry.cpp), and a new option is one entry there.
//
// Texts are paragraphs separated by a blank line. A paragraph of prose is
// reflowed to the width of its output; a paragraph whose lines begin with a
// blank is shown as written (examples, JSON layouts).
#pragma once

#include <string>
#include <utility>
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

// What an option's value is; the parser converts every value once, by its
// kind, and refuses it in one wording per kind, "--NAME takes ..., not
// \"VALUE\"".
enum class ValueKind {
  kNone,     // a flag
  kText,     // any text: a file, a list of elements, an answer
  kWhole,    // a whole number within the option's range
  kSeconds,  // a whole number of seconds within the range; 0, where the range has it, is no limit
  kSize,     // WxH, a width and a height each within the range
  kShare,    // I/N: share I (from 0) of N, N within the range
  kList,     // comma-separated words, such as check ids
  kKeys,     // comma-separated keys (key_list.h), as key codes
  kIndices,  // an index list (index_list.h) of the elements the range's meaning names
};

struct Streams;
struct CommandLine;

struct OptionDoc {
  std::string name;   // without the dashes: "select-points"
  std::string value;  // the value's placeholder, "LIST"; empty for a flag
  std::string help;   // "{default}" in it stands for the default
  ValueKind kind = ValueKind::kNone;
  struct Range {
    long long least = 0, most = 0;
    std::string meaning;  // "a number of seconds"
  };
  Range range;               // of kWhole, kSeconds, kSize and kShare values
  std::string defaultValue;  // converted as a given value when the option is not given
  bool required = false;     // shown in the synopsis; its absence is refused
  bool standsAlone = false;  // with it the command needs none of its arguments
  bool repeatable = false;
  bool hidden = false;  // internal: parsed, but neither shown nor completed
  std::string aliasOf;  // an old spelling: its value goes to this option
  Completion completes = Completion::kNothing;
  std::string shortName;    // "-V"; most options have none
  std::string unavailable;  // why this build has not the option: refused when given, never shown

  std::string label() const;  // "--select-points LIST", "-V, --version"
  bool shown() const { return !hidden && unavailable.empty(); }
  // How the parser refuses a value of this option (also one it cannot read).
  std::string refusal(const std::string& given) const;

  // Modifiers for the table's entries: flag("json", "...").hide()
  OptionDoc repeat() const;
  OptionDoc hide() const;
  OptionDoc oldSpellingOf(const std::string& option) const;  // hidden too
  OptionDoc completing(Completion kind) const;
  OptionDoc shortly(const std::string& shortName) const;
  OptionDoc byDefault(const std::string& value) const;  // also fills "{default}" in the help
  OptionDoc require() const;
  OptionDoc alone() const;
  OptionDoc absentBecause(const std::string& reason) const;
};

OptionDoc flag(const std::string& name, const std::string& help);
OptionDoc valued(const std::string& name, const std::string& value, const std::string& help);
// A whole number from `least` to `most`, `meaning` saying what it counts.
OptionDoc whole(const std::string& name, const std::string& value, const std::string& help,
                long long least, long long most, const std::string& meaning);
// A number of seconds from `least` to `most`; from 0, 0 is no limit.
OptionDoc seconds(const std::string& name, const std::string& help, long long least,
                  long long most);
OptionDoc sizeOption(const std::string& name, const std::string& help, long long least,
                     long long most, const std::string& meaning);
OptionDoc shareOption(const std::string& name, const std::string& help, long long most,
                      const std::string& meaning);
OptionDoc wordList(const std::string& name, const std::string& value, const std::string& help);
OptionDoc keyList(const std::string& name, const std::string& help);
// An index list of `elements` ("point"), names such as surface:NAME too.
OptionDoc indexList(const std::string& name, const std::string& elements, const std::string& help);

struct ArgumentDoc {
  std::string name;  // "MODULE"
  Completion completes = Completion::kNothing;
  bool optional = false;
};

struct ExitCodeDoc {
  int code;
  std::string meaning;
};

// A command's handler: runs it on its parsed command line, returns the exit
// code and throws CliError for what it refuses.
using CommandHandler = int (*)(const CommandLine& line, Streams& io);

struct CommandDoc {
  std::string name;     // "run"
  std::string summary;  // one line for the list of commands
  std::vector<ArgumentDoc> arguments;
  std::string description;
  std::vector<OptionDoc> options;  // --help is added to every command
  std::string notes;               // shown after the options
  std::vector<ExitCodeDoc> exitCodes;
  CommandHandler run = nullptr;
  // A Windows module (a PE file) as the first argument goes to modhost.exe
  // under Wine, bounded by this option's time (and some for Wine); empty:
  // the command takes no module.
  std::string windowsModuleTime;
  std::string unavailable;  // why this build has not the command: refused, never shown

  bool shown() const { return unavailable.empty(); }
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

// The program's table, defined by the program (program/command_table.cpp)
// from the entries of its commands.
const ProgramDoc& programDoc();

// Whether this build draws views (`view`, `run --view`; Cairo), and what
// modhost says when asked for them where it does not: the command and the
// option are then refused with it, and absent from the help and the manual.
bool viewsInThisBuild();
extern const char* const kNoViewsMessage;
// The command of that name in `program`, shown or not.
const CommandDoc* findCommand(const ProgramDoc& program, const std::string& name);

}  // namespace modhost::cli
