// Splits a command's arguments into positionals and options. Options are
// "--name", "--name VALUE" or "--name=VALUE"; "--" ends the options; "-h" is
// "--help".
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace modhost::cli {

struct OptionSpec {
  std::string name;  // without the dashes
  bool takesValue = false;
  bool repeatable = false;
};

struct CommandLine {
  std::vector<std::string> positionals;
  std::map<std::string, std::vector<std::string>> options;  // values in order; flags get ""
  bool help = false;

  bool has(const std::string& name) const { return options.count(name) != 0; }
  std::optional<std::string> value(const std::string& name) const;
  std::vector<std::string> values(const std::string& name) const;
};

// Throws a usage error for an unknown option, a missing value, or an option
// given twice that may appear once. `command` names the command in messages.
CommandLine parseCommandLine(const std::vector<std::string>& args,
                             const std::vector<OptionSpec>& specs, const std::string& command);

// Throws a usage error unless there are from `least` to `most` positionals;
// `synopsis` is the command's usage line.
void requirePositionals(const CommandLine& line, std::size_t least, std::size_t most,
                        const std::string& command, const std::string& synopsis);

}  // namespace modhost::cli
