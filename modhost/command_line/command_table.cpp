#include "command_line/command_table.h"

#include <algorithm>
#include <limits>

namespace modhost::cli {

namespace {

#ifdef MODHOST_VIEWS
constexpr bool kViews = true;
#else
constexpr bool kViews = false;
#endif

std::string bounds(long long least, long long most) {
  if (most == std::numeric_limits<long long>::max()) return std::to_string(least) + " or more";
  return "from " + std::to_string(least) + " to " + std::to_string(most);
}

}  // namespace

bool viewsInThisBuild() { return kViews; }
const char* const kNoViewsMessage =
    "this build of modhost draws no views, so it has neither `view` nor `run --view` (Cairo, "
    "which draws them, is not built for Windows); the Linux modhost has both";

OptionDoc flag(const std::string& name, const std::string& help) {
  OptionDoc option;
  option.name = name;
  option.help = help;
  return option;
}

OptionDoc valued(const std::string& name, const std::string& value, const std::string& help) {
  OptionDoc option = flag(name, help);
  option.value = value;
  option.kind = ValueKind::kText;
  return option;
}

OptionDoc OptionDoc::repeat() const {
  OptionDoc copy = *this;
  copy.repeatable = true;
  return copy;
}

OptionDoc OptionDoc::hide() const {
  OptionDoc copy = *this;
  copy.hidden = true;
  return copy;
}

OptionDoc OptionDoc::oldSpellingOf(const std::string& option) const {
  OptionDoc copy = hide();
  copy.aliasOf = option;
  return copy;
}

OptionDoc OptionDoc::completing(Completion kind) const {
  OptionDoc copy = *this;
  copy.completes = kind;
  return copy;
}

OptionDoc OptionDoc::byDefault(const std::string& text) const {
  OptionDoc copy = *this;
  copy.defaultValue = text;
  for (std::size_t at; (at = copy.help.find("{default}")) != std::string::npos;)
    copy.help.replace(at, 9, text);
  return copy;
}

OptionDoc OptionDoc::require() const {
  OptionDoc copy = *this;
  copy.required = true;
  return copy;
}

OptionDoc OptionDoc::alone() const {
  OptionDoc copy = *this;
  copy.standsAlone = true;
  return copy;
}

OptionDoc OptionDoc::absentBecause(const std::string& reason) const {
  OptionDoc copy = *this;
  copy.unavailable = reason;
  return copy;
}

OptionDoc whole(const std::string& name, const std::string& value, const std::string& help,
                long long least, long long most, const std::string& meaning) {
  OptionDoc option = valued(name, value, help);
  option.kind = ValueKind::kWhole;
  option.range = {least, most, meaning};
  return option;
}

OptionDoc seconds(const std::string& name, const std::string& help, long long least,
                  long long most) {
  OptionDoc option = valued(name, "SEC", help);
  option.kind = ValueKind::kSeconds;
  option.range = {least, most, "a number of seconds"};
  return option;
}

OptionDoc sizeOption(const std::string& name, const std::string& help, long long least,
                     long long most, const std::string& meaning) {
  OptionDoc option = valued(name, "WxH", help);
  option.kind = ValueKind::kSize;
  option.range = {least, most, meaning};
  return option;
}

OptionDoc shareOption(const std::string& name, const std::string& help, long long most,
                      const std::string& meaning) {
  OptionDoc option = valued(name, "I/N", help);
  option.kind = ValueKind::kShare;
  option.range = {1, most, meaning};
  return option;
}

OptionDoc wordList(const std::string& name, const std::string& value, const std::string& help) {
  OptionDoc option = valued(name, value, help);
  option.kind = ValueKind::kList;
  return option;
}

OptionDoc keyList(const std::string& name, const std::string& help) {
  OptionDoc option = valued(name, "LIST", help);
  option.kind = ValueKind::kKeys;
  return option;
}

OptionDoc indexList(const std::string& name, const std::string& elements, const std::string& help) {
  OptionDoc option = valued(name, "LIST", help);
  option.kind = ValueKind::kIndices;
  option.range.meaning = elements;
  return option;
}

std::string OptionDoc::refusal(const std::string& given) const {
  std::string what;
  switch (kind) {
    case ValueKind::kWhole:
      what = range.meaning + " " + bounds(range.least, range.most);
      break;
    case ValueKind::kSeconds:
      what = range.meaning + " " +
             (range.least == 0 ? "from 0 (no limit) to " + std::to_string(range.most)
                               : bounds(range.least, range.most));
      break;
    case ValueKind::kSize:
      what = value + ", " + range.meaning + " each " + bounds(range.least, range.most) +
             (defaultValue.empty() ? "" : ", such as " + defaultValue);
      break;
    case ValueKind::kShare:
      what = value + ", " + range.meaning + " (I from 0 to N - 1, N " +
             bounds(range.least, range.most) + ")";
      break;
    default:
      what = value;
  }
  return "--" + name + " takes " + what + ", not \"" + given + "\"";
}

OptionDoc OptionDoc::shortly(const std::string& name) const {
  OptionDoc copy = *this;
  copy.shortName = name;
  return copy;
}

std::string OptionDoc::label() const {
  return (shortName.empty() ? "" : shortName + ", ") + "--" + name +
         (value.empty() ? "" : " " + value);
}

std::string CommandDoc::synopsis() const {
  std::string text = "modhost " + name;
  for (const ArgumentDoc& argument : arguments)
    text += argument.optional ? " [" + argument.name + "]" : " " + argument.name;
  for (const OptionDoc& option : options)
    if (option.required) text += " " + option.label();
  if (!options.empty()) text += " [options]";
  return text;
}

const OptionDoc* CommandDoc::option(const std::string& wanted) const {
  for (const OptionDoc& candidate : options)
    if (candidate.name == wanted) return &candidate;
  return nullptr;
}

const CommandDoc* findCommand(const ProgramDoc& program, const std::string& name) {
  for (const CommandDoc& command : program.commands)
    if (command.name == name) return &command;
  return nullptr;
}

}  // namespace modhost::cli
