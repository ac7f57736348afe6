#include "validate/validate_options.h"

#include <charconv>

#include "cli/command_table.h"
#include "cli/suggestion.h"
#include "validate/checks.h"

namespace modhost::validate {

namespace {

// True only when the whole text is one number: "12" passes, while "12x", " 12" and the empty text
// do not. A minus sign is accepted, so callers check the range themselves.
bool number(const std::string& text, long long& value) {
  const char* end = text.data() + text.size();
  auto [ptr, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && ptr == end;
}

// Empty pieces are dropped: "a,,b," gives a and b. The last piece has no comma, so the end of the
// text stands in for one; `start` then becomes size + 1, which ends the loop.
std::vector<std::string> splitIds(const std::string& text) {
  std::vector<std::string> ids;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    if (comma > start) ids.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return ids;
}

std::string unknownOption(const std::string& arg) {
  std::vector<std::string> known = {"--help"};
  for (const cli::OptionDoc& option : cli::commandDoc("validate").options)
    if (!option.hidden) known.push_back("--" + option.name);
  return "unknown option \"" + arg + "\"" + cli::didYouMean(arg, known) +
         " (see modhost validate --help)";
}

}  // namespace

std::string parseValidateOptions(const std::vector<std::string>& args, ValidateOptions& options) {
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string text;
    long long n = 0;
    // The command table is the one list of the options (--help is made
    // from it), so an option missing there is unknown here too.
    if (arg.rfind("--", 0) == 0 && arg != "--help" &&
        cli::commandDoc("validate").option(arg.substr(2)) == nullptr)
      return unknownOption(arg);
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--list") {
      options.listChecks = true;
    } else if (arg == "--in-process") {
      options.inProcess = true;
    } else if (arg == "--json") {
      options.json = true;
    } else if (arg == "--level") {
      if (!value(text) || !number(text, n) || n < 1 || n > kMaxLevel)
        return "--level takes a number from 1 to " + std::to_string(kMaxLevel);
      options.level = int(n);
    } else if (arg == "--seed") {
      if (!value(text) || !number(text, n) || n < 0 || n > 0xFFFFFFFFll)
        return "--seed takes a number from 0 to 4294967295";
      options.seed = std::uint32_t(n);
    } else if (arg == "--sweep") {
      if (!value(text) || !number(text, n) || n < 1 || n > (1ll << 40))
        return "--sweep takes a number of positions per fault sweep, at least 1";
      options.sweepPoints = std::uint64_t(n);
    } else if (arg == "--exhaustive") {
      options.sweepPoints.reset();
    } else if (arg == "--timeout") {
      if (!value(text) || !number(text, n) || n < 1 || n > 86400)
        return "--timeout takes a number of seconds from 1 to 86400";
      options.timeoutSeconds = int(n);
    } else if (arg == "--run-timeout") {
      if (!value(text) || !number(text, n) || n < 1 || n > 7 * 86400)
        return "--run-timeout takes a number of seconds from 1 to 604800";
      options.runTimeoutSeconds = int(n);
    } else if (arg == "--memory") {
      if (!value(text) || !number(text, n) || n < 0 || n > (1ll << 30))
        return "--memory takes a number of megabytes (0: no limit)";
      options.memoryMb = std::uint64_t(n);
    } else if (arg == "-j" || arg == "--jobs") {
      if (!value(text) || !number(text, n) || n < 1 || n > 1024)
        return "-j takes a number of checks to run at once, from 1 to 1024";
      options.jobs = int(n);
    } else if (arg.size() > 2 && arg.rfind("-j", 0) == 0 && number(arg.substr(2), n)) {
      if (n < 1 || n > 1024) return "-j takes a number of checks to run at once, from 1 to 1024";
      options.jobs = int(n);
    } else if (arg == "--junit") {
      if (!value(text) || text.empty()) return "--junit takes a file to write the JUnit report to";
      options.junitPath = text;
    } else if (arg == "--skip") {
      if (!value(text)) return "--skip takes a list of check ids, e.g. --skip allocation-sweep";
      for (const std::string& id : splitIds(text)) {
        if (findCheck(id) == nullptr) return "there is no check \"" + id + "\" (see --list)";
        options.skip.push_back(id);
      }
    } else if (arg == "--only") {
      if (!value(text)) return "--only takes a list of check ids, e.g. --only null-local,no-edit";
      for (const std::string& id : splitIds(text)) {
        if (findCheck(id) == nullptr) return "there is no check \"" + id + "\" (see --list)";
        options.only.push_back(id);
      }
    } else if (arg == "--share") {
      std::size_t slash = 0;
      long long count = 0;
      if (!value(text) || (slash = text.find('/')) == std::string::npos ||
          !number(text.substr(0, slash), n) || !number(text.substr(slash + 1), count) || n < 0 ||
          count < 1 || n >= count || count > 1024)
        return "--share takes I/N, a share of a check's sweeps";
      options.shareIndex = std::uint64_t(n);
      options.shareCount = std::uint64_t(count);
    } else if (arg == "--child-check") {
      if (!value(text) || findCheck(text) == nullptr) return "--child-check takes a check id";
      options.childCheck = text;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return unknownOption(arg);
    } else {
      positional.push_back(arg);
    }
  }
  if (options.level == 0 && options.listChecks) options.level = kMaxLevel;
  if (options.help || options.listChecks) return "";
  if (positional.empty()) return "give the module to validate: modhost validate MODULE [OBJECT]";
  if (positional.size() > 2) return "too many arguments: modhost validate MODULE [OBJECT]";
  options.modulePath = positional[0];
  if (positional.size() == 2) options.objectPath = positional[1];
  if (options.level == 0) options.level = kMaxLevel;
  return "";
}

}  // namespace modhost::validate
