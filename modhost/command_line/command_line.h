// Splits a command's arguments into positionals and options. Options are
// "--name", "--name VALUE" or "--name=VALUE"; "--" ends the options; "-h" is
// "--help".
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "command_line/command_table.h"

namespace modhost::cli {

struct OptionSpec {
  std::string name;  // without the dashes
  bool takesValue = false;
  bool repeatable = false;
  std::string aliasOf;    // an old spelling: recorded as this option, with a notice
  bool suggested = true;  // offered in "did you mean"
  std::string shortName;  // "-j": takes its value as the next word or joined ("-j4")
  std::optional<OptionDoc::Range> range;  // a whole number within it
};

struct CommandLine {
  std::vector<std::string> positionals;
  std::map<std::string, std::vector<std::string>> options;  // values in order; flags get ""
  bool help = false;
  std::vector<std::string> notices;  // for standard error: old spellings used

  bool has(const std::string& name) const { return options.count(name) != 0; }
  std::optional<std::string> value(const std::string& name) const;
  std::vector<std::string> values(const std::string& name) const;
  // The value of a whole-number option (checked against its range when the
  // line was parsed), or `fallback` when it is not given.
  long long number(const std::string& name, long long fallback) const;
};

// Throws a usage error for an unknown option, a missing value, or an option
// given twice that may appear once. `command` names the command in messages.
CommandLine parseCommandLine(const std::vector<std::string>& args,
                             const std::vector<OptionSpec>& specs, const std::string& command);
// The same, with the options of the command's entry in the command table.
CommandLine parseCommandLine(const std::vector<std::string>& args, const CommandDoc& command);
std::vector<OptionSpec> optionSpecs(const CommandDoc& command);

// Throws a usage error unless there are from `least` to `most` positionals;
// `synopsis` is the command's usage line.
void requirePositionals(const CommandLine& line, std::size_t least, std::size_t most,
                        const std::string& command, const std::string& synopsis);

}  // namespace modhost::cli
