// A command's arguments parsed by its entry in the command table: the
// positionals, and each option's value converted once by its kind. Options
// are "--name", "--name VALUE" or "--name=VALUE" (a short name takes "-j 4"
// or "-j4"); "--" ends the options; "-h" is "--help".
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "command_line/command_table.h"
#include "command_line/index_list.h"

namespace modhost::cli {

// One value of an option, as given and as converted by its kind.
struct OptionValue {
  std::string text;
  long long number = 0;             // kWhole, kSeconds
  long long first = 0, second = 0;  // kSize: width and height; kShare: I and N
  std::vector<std::string> items;   // kList
  std::vector<int> keys;            // kKeys
  IndexList indices;                // kIndices
};

struct CommandLine {
  const CommandDoc* command = nullptr;
  std::vector<std::string> words;  // the arguments as given, after the command's name
  std::vector<std::string> positionals;
  std::map<std::string, std::vector<OptionValue>> options;  // given, in order; flags get ""
  std::map<std::string, OptionValue> defaults;              // not given, but with a default
  bool help = false;
  std::vector<std::string> notices;  // for standard error: old spellings used

  bool has(const std::string& name) const { return options.count(name) != 0; }
  // The text of the option's last value, when given.
  std::optional<std::string> value(const std::string& name) const;
  std::vector<std::string> values(const std::string& name) const;
  // A whole number or a number of seconds: given, or else the default; the
  // table gives every option read this way a default or a check that it is
  // given (std::logic_error otherwise).
  long long number(const std::string& name) const;
  std::optional<long long> numberIfGiven(const std::string& name) const;
  // A size (width, height) or a share (I, N): given, or else the default.
  std::pair<long long, long long> pair(const std::string& name) const;
  // The words of every value of a list option, in order.
  std::vector<std::string> list(const std::string& name) const;
  // The key codes of a key list, when given.
  std::vector<int> keys(const std::string& name) const;
  // The items of an index list, when given.
  std::optional<IndexList> indexList(const std::string& name) const;

 private:
  const OptionValue& converted(const std::string& name) const;
};

// Parses the arguments after the command's name. Throws a usage error for an
// unknown or unavailable option, a missing or malformed value, an option
// given twice that may appear once, a required option left out and too few
// or too many arguments; with --help, nothing but that is looked at.
CommandLine parseCommandLine(const std::vector<std::string>& args, const CommandDoc& command);

}  // namespace modhost::cli
