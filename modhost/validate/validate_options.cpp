#include "validate/validate_options.h"

#include <charconv>

#include "validate/checks.h"

namespace modhost::validate {

const char* const kValidateHelp =
    R"(Usage: modhost validate MODULE [OBJECT] [options]

Runs a registry of checks on a Modeler plug-in module: its face (descriptor,
server table, tags), the opening steps of every activation, the edit protocol
of every server on the object, host-fault sweeps, an allocation-failure sweep
and leaks. Without OBJECT a built-in cube with surfaces, parts and selection
sets is used. Each check runs in a child process with a time limit, so that a
crash or hang is reported with the check's id and a command that reproduces
it. The last line is SUCCESS or FAILURE. A fault sweep (the k-th scan element,
select call or allocation failing) tries 256 of its positions by default:
the first 32, the last 32 and the rest spread by the seed; the report says
how many of how many each check tried.

Options:
  --level N        run the checks of level 1 to N (default: all, 4)
  --only ID,...    run only these checks, whatever their level
  --in-process     run every check in this process (for a debugger)
  --seed S         seed of the random selections and sweep positions (default 1)
  --sweep N        positions tried per fault sweep (default 256)
  --exhaustive     every position of every fault sweep (slow on large objects)
  --timeout SEC    time limit of one check's process (default 300)
  --json           print one JSON object on standard output (the verdict
                   line goes to standard error)
  --list           list the checks with their level and description

Exit codes: 0 SUCCESS, 1 FAILURE, 2 usage error, 3 the object cannot be read.
)";

namespace {

bool number(const std::string& text, long long& value) {
  const char* end = text.data() + text.size();
  auto [ptr, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && ptr == end;
}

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
    } else if (arg == "--only") {
      if (!value(text)) return "--only takes a list of check ids, e.g. --only null-local,no-edit";
      for (const std::string& id : splitIds(text)) {
        if (findCheck(id) == nullptr) return "there is no check \"" + id + "\" (see --list)";
        options.only.push_back(id);
      }
    } else if (arg == "--child-check") {
      if (!value(text) || findCheck(text) == nullptr) return "--child-check takes a check id";
      options.childCheck = text;
    } else if (arg == "--report-fd") {
      if (!value(text) || !number(text, n) || n < 0 || n > 1 << 20)
        return "--report-fd takes a file descriptor";
      options.reportFd = int(n);
    } else if (arg.size() > 1 && arg[0] == '-') {
      return "unknown option \"" + arg + "\" (see modhost validate --help)";
    } else {
      positional.push_back(arg);
    }
  }
  if (options.help || options.listChecks) return "";
  if (positional.empty()) return "give the module to validate: modhost validate MODULE [OBJECT]";
  if (positional.size() > 2) return "too many arguments: modhost validate MODULE [OBJECT]";
  options.modulePath = positional[0];
  if (positional.size() == 2) options.objectPath = positional[1];
  if (options.level == 0) options.level = kMaxLevel;
  return "";
}

}  // namespace modhost::validate
