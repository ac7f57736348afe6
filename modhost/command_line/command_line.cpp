#include "command_line/command_line.h"

#include <charconv>
#include <limits>

#include "command_line/cli_error.h"
#include "command_line/suggestion.h"

namespace modhost::cli {

std::optional<std::string> CommandLine::value(const std::string& name) const {
  auto found = options.find(name);
  if (found == options.end() || found->second.empty()) return std::nullopt;
  return found->second.back();
}

long long CommandLine::number(const std::string& name, long long fallback) const {
  std::optional<std::string> text = value(name);
  return text ? std::stoll(*text) : fallback;
}

namespace {

// The value as a whole number within `range`, or a usage error naming it.
void checkNumber(const std::string& given, const std::string& value,
                 const OptionDoc::Range& range) {
  long long number = 0;
  const char* end = value.data() + value.size();
  auto [at, error] = std::from_chars(value.data(), end, number);
  if (value.empty() || error != std::errc() || at != end || number < range.least ||
      number > range.most) {
    std::string bounds =
        range.most == std::numeric_limits<long long>::max()
            ? std::to_string(range.least) + " or more"
            : "from " + std::to_string(range.least) + " to " + std::to_string(range.most);
    throw usageError(given + " takes " + range.meaning + " " + bounds + ", not \"" + value + "\"");
  }
}

}  // namespace

std::vector<std::string> CommandLine::values(const std::string& name) const {
  auto found = options.find(name);
  return found == options.end() ? std::vector<std::string>{} : found->second;
}

CommandLine parseCommandLine(const std::vector<std::string>& args,
                             const std::vector<OptionSpec>& specs, const std::string& command) {
  CommandLine line;
  // A request for help wins over anything else on the line.
  for (const std::string& arg : args) {
    if (arg == "--") break;
    if (arg == "-h" || arg == "--help") {
      line.help = true;
      return line;
    }
  }
  const std::string seeHelp = "; see `modhost " + command + " --help`";
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      line.positionals.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    std::vector<std::string> known = {"--help"};
    for (const OptionSpec& candidate : specs)
      if (candidate.suggested) known.push_back("--" + candidate.name);
    std::string name;
    std::optional<std::string> inlineValue;
    if (arg.rfind("--", 0) != 0) {
      // A short name: "-j 4" or "-j4".
      for (const OptionSpec& candidate : specs)
        if (!candidate.shortName.empty() && arg.rfind(candidate.shortName, 0) == 0 &&
            (arg.size() == candidate.shortName.size() || candidate.takesValue)) {
          name = candidate.name;
          if (arg.size() > candidate.shortName.size())
            inlineValue = arg.substr(candidate.shortName.size());
        }
      if (name.empty())
        throw usageError("unknown option \"" + arg + "\" for modhost " + command +
                         didYouMean(arg, known) + seeHelp);
    } else {
      name = arg.substr(2);
      if (std::size_t equals = name.find('='); equals != std::string::npos) {
        inlineValue = name.substr(equals + 1);
        name.resize(equals);
      }
    }
    const OptionSpec* spec = nullptr;
    for (const OptionSpec& candidate : specs)
      if (candidate.name == name) spec = &candidate;
    if (spec == nullptr)
      throw usageError("unknown option \"--" + name + "\" for modhost " + command +
                       didYouMean("--" + name, known) + seeHelp);
    const std::string given = "--" + name;
    if (!spec->aliasOf.empty()) {
      line.notices.push_back("--" + name + " is now --" + spec->aliasOf + "; the old spelling " +
                             "still works for modhost " + command + ", but may go");
      name = spec->aliasOf;
      for (const OptionSpec& candidate : specs)
        if (candidate.name == name) spec = &candidate;
    }
    if (!spec->repeatable && line.has(name))
      throw usageError(given + " is given twice; give it once");
    std::string value;
    if (spec->takesValue) {
      if (inlineValue) {
        value = *inlineValue;
      } else if (i + 1 < args.size()) {
        value = args[++i];
      } else {
        throw usageError(given + " needs a value" + seeHelp);
      }
    } else if (inlineValue) {
      throw usageError(given + " takes no value" + seeHelp);
    }
    if (spec->range) checkNumber(given, value, *spec->range);
    line.options[name].push_back(value);
  }
  return line;
}

std::vector<OptionSpec> optionSpecs(const CommandDoc& command) {
  std::vector<OptionSpec> specs;
  for (const OptionDoc& option : command.options)
    specs.push_back({option.name, !option.value.empty(), option.repeatable, option.aliasOf,
                     !option.hidden, option.shortName, option.range});
  return specs;
}

CommandLine parseCommandLine(const std::vector<std::string>& args, const CommandDoc& command) {
  return parseCommandLine(args, optionSpecs(command), command.name);
}

void requirePositionals(const CommandLine& line, std::size_t least, std::size_t most,
                        const std::string& command, const std::string& synopsis) {
  std::size_t count = line.positionals.size();
  if (count >= least && count <= most) return;
  std::string problem = count < least ? "too few arguments" : "too many arguments";
  if (count > most) problem += " (\"" + line.positionals[most] + "\" is one too many)";
  throw usageError(problem + " for modhost " + command + "; usage: " + synopsis +
                   " (see `modhost " + command + " --help`)");
}

}  // namespace modhost::cli
