#include "command_line/command_line.h"

#include <charconv>
#include <stdexcept>

#include "command_line/cli_error.h"
#include "command_line/key_list.h"
#include "command_line/suggestion.h"

namespace modhost::cli {

std::optional<std::string> CommandLine::value(const std::string& name) const {
  auto found = options.find(name);
  if (found == options.end() || found->second.empty()) return std::nullopt;
  return found->second.back().text;
}

std::vector<std::string> CommandLine::values(const std::string& name) const {
  std::vector<std::string> texts;
  if (auto found = options.find(name); found != options.end())
    for (const OptionValue& value : found->second) texts.push_back(value.text);
  return texts;
}

const OptionValue& CommandLine::converted(const std::string& name) const {
  if (auto found = options.find(name); found != options.end() && !found->second.empty())
    return found->second.back();
  if (auto found = defaults.find(name); found != defaults.end()) return found->second;
  throw std::logic_error("--" + name + " is neither given nor has a default");
}

long long CommandLine::number(const std::string& name) const { return converted(name).number; }

std::optional<long long> CommandLine::numberIfGiven(const std::string& name) const {
  if (!has(name)) return std::nullopt;
  return converted(name).number;
}

std::pair<long long, long long> CommandLine::pair(const std::string& name) const {
  const OptionValue& value = converted(name);
  return {value.first, value.second};
}

std::vector<std::string> CommandLine::list(const std::string& name) const {
  std::vector<std::string> items;
  if (auto found = options.find(name); found != options.end())
    for (const OptionValue& value : found->second)
      items.insert(items.end(), value.items.begin(), value.items.end());
  return items;
}

std::vector<int> CommandLine::keys(const std::string& name) const {
  return has(name) ? converted(name).keys : std::vector<int>{};
}

std::optional<IndexList> CommandLine::indexList(const std::string& name) const {
  if (!has(name)) return std::nullopt;
  return converted(name).indices;
}

namespace {

// The whole text as a number within [least, most].
bool wholeNumber(std::string_view text, long long least, long long most, long long& number) {
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, number);
  return !text.empty() && error == std::errc() && at == end && number >= least && number <= most;
}

// Two numbers around `separator`, as "1600x1200" and "0/4" are.
bool numberPair(const std::string& text, char separator, long long least, long long most,
                long long& first, long long& second) {
  std::size_t at = text.find(separator);
  return at != std::string::npos &&
         wholeNumber(std::string_view(text).substr(0, at), least, most, first) &&
         wholeNumber(std::string_view(text).substr(at + 1), least, most, second);
}

std::vector<std::string> splitWords(const std::string& text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    if (comma > start) words.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return words;
}

// `text` converted by the option's kind, or its refusal.
OptionValue convert(const OptionDoc& option, const std::string& text) {
  OptionValue value;
  value.text = text;
  const OptionDoc::Range& range = option.range;
  bool ok = true;
  switch (option.kind) {
    case ValueKind::kNone:
    case ValueKind::kText:
      break;
    case ValueKind::kWhole:
    case ValueKind::kSeconds:
      ok = wholeNumber(text, range.least, range.most, value.number);
      break;
    case ValueKind::kSize:
      ok = numberPair(text, 'x', range.least, range.most, value.first, value.second);
      break;
    case ValueKind::kShare:
      ok = numberPair(text, '/', 0, range.most, value.first, value.second) &&
           value.second >= range.least && value.first < value.second;
      break;
    case ValueKind::kList:
      value.items = splitWords(text);
      break;
    case ValueKind::kKeys: {
      KeyListResult keys = parseKeyList(text);
      if (keys.error) throw usageError("--" + option.name + ": " + *keys.error);
      value.keys = std::move(keys.keys);
      break;
    }
    case ValueKind::kIndices: {
      IndexListSyntax list = readIndexList(text, range.meaning, true);
      if (list.error) throw usageError("--" + option.name + ": " + *list.error);
      value.indices = std::move(list.list);
      break;
    }
  }
  if (!ok) throw usageError(option.refusal(text));
  return value;
}

std::string seeHelp(const CommandDoc& command) {
  return "; see `modhost " + command.name + " --help`";
}

void checkPositionals(const CommandLine& line, const CommandDoc& command, bool standsAlone) {
  std::size_t least = 0;
  for (const ArgumentDoc& argument : command.arguments)
    if (!argument.optional && !standsAlone) ++least;
  const std::size_t most = command.arguments.size();
  const std::size_t count = line.positionals.size();
  if (count >= least && count <= most) return;
  std::string problem = count < least ? "too few arguments" : "too many arguments";
  if (count > most) problem += " (\"" + line.positionals[most] + "\" is one too many)";
  throw usageError(problem + "; usage: " + command.synopsis() + " (see `modhost " + command.name +
                   " --help`)");
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args, const CommandDoc& command) {
  CommandLine line;
  line.command = &command;
  line.words = args;
  // A request for help wins over anything else on the line.
  for (const std::string& arg : args) {
    if (arg == "--") break;
    if (arg == "-h" || arg == "--help") {
      line.help = true;
      return line;
    }
  }
  std::vector<std::string> known = {"--help"};
  for (const OptionDoc& candidate : command.options)
    if (candidate.shown()) known.push_back("--" + candidate.name);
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
    std::string name;
    std::optional<std::string> inlineValue;
    if (arg.rfind("--", 0) != 0) {
      // A short name: "-j 4" or "-j4".
      for (const OptionDoc& candidate : command.options)
        if (!candidate.shortName.empty() && arg.rfind(candidate.shortName, 0) == 0 &&
            (arg.size() == candidate.shortName.size() || candidate.kind != ValueKind::kNone)) {
          name = candidate.name;
          if (arg.size() > candidate.shortName.size())
            inlineValue = arg.substr(candidate.shortName.size());
        }
      if (name.empty())
        throw usageError("unknown option \"" + arg + "\"" + didYouMean(arg, known) +
                         seeHelp(command));
    } else {
      name = arg.substr(2);
      if (std::size_t equals = name.find('='); equals != std::string::npos) {
        inlineValue = name.substr(equals + 1);
        name.resize(equals);
      }
    }
    const OptionDoc* option = command.option(name);
    if (option == nullptr)
      throw usageError("unknown option \"--" + name + "\"" + didYouMean("--" + name, known) +
                       seeHelp(command));
    const std::string given = "--" + name;
    if (!option->unavailable.empty()) throw usageError(given + ": " + option->unavailable);
    if (!option->aliasOf.empty()) {
      line.notices.push_back(given + " is now --" + option->aliasOf + "; the old spelling " +
                             "still works for modhost " + command.name + ", but may go");
      name = option->aliasOf;
      option = command.option(name);
    }
    if (!option->repeatable && line.has(name))
      throw usageError(given + " is given twice; give it once");
    std::string text;
    if (option->kind != ValueKind::kNone) {
      if (inlineValue) {
        text = *inlineValue;
      } else if (i + 1 < args.size()) {
        text = args[++i];
      } else {
        throw usageError(given + " needs a value" + seeHelp(command));
      }
    } else if (inlineValue) {
      throw usageError(given + " takes no value" + seeHelp(command));
    }
    line.options[name].push_back(convert(*option, text));
  }
  bool standsAlone = false;
  for (const OptionDoc& option : command.options) {
    if (line.has(option.name)) {
      standsAlone = standsAlone || option.standsAlone;
    } else if (!option.defaultValue.empty()) {
      line.defaults[option.name] = convert(option, option.defaultValue);
    }
  }
  for (const OptionDoc& option : command.options)
    if (option.required && !line.has(option.name) && !standsAlone)
      throw usageError(option.label() + " is required; usage: " + command.synopsis() +
                       " (see `modhost " + command.name + " --help`)");
  checkPositionals(line, command, standsAlone);
  return line;
}

}  // namespace modhost::cli
