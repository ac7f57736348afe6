#include "commands/validate/validate_options.h"

#include <charconv>

#include "command_line/cli_error.h"
#include "command_line/command_line.h"
#include "command_line/command_table.h"
#include "command_line/suggestion.h"
#include "commands/validate/checks/checks.h"

namespace modhost::validate {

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

// "there is no check "X"", with the nearest check id when one is near.
std::string unknownCheck(const std::string& id) {
  std::vector<std::string> known;
  for (const Check& check : allChecks()) known.push_back(check.id);
  std::string suggestion = cli::didYouMean(id, known);
  return "there is no check \"" + id + "\"" + (suggestion.empty() ? " (see --list)" : suggestion);
}

}  // namespace

std::string parseValidateOptions(const std::vector<std::string>& args, ValidateOptions& options) {
  try {
    // The command table is the one list of the options, their values and
    // their ranges, as for every other command.
    const cli::CommandLine line = cli::parseCommandLine(args, cli::commandDoc("validate"));
    if (line.help) {
      options.help = true;
      return "";
    }
    options.listChecks = line.has("list");
    options.inProcess = line.has("in-process");
    options.json = line.has("json");
    options.level = int(line.number("level", 0));
    options.seed = std::uint32_t(line.number("seed", options.seed));
    if (line.has("sweep")) options.sweepPoints = std::uint64_t(line.number("sweep", 0));
    if (line.has("exhaustive")) options.sweepPoints.reset();
    options.timeoutSeconds = int(line.number("timeout", options.timeoutSeconds));
    options.runTimeoutSeconds = int(line.number("run-timeout", options.runTimeoutSeconds));
    options.memoryMb = std::uint64_t(line.number("memory", (long long)(options.memoryMb)));
    options.jobs = int(line.number("jobs", options.jobs));
    options.junitPath = line.value("junit");
    if (options.junitPath && options.junitPath->empty())
      return "--junit takes a file to write the JUnit report to";
    for (const char* name : {"only", "skip"}) {
      if (!line.has(name)) continue;
      for (const std::string& id : splitIds(*line.value(name))) {
        if (findCheck(id) == nullptr) return unknownCheck(id);
        (std::string(name) == "only" ? options.only : options.skip).push_back(id);
      }
    }
    if (std::optional<std::string> id = line.value("child-check")) {
      if (findCheck(*id) == nullptr) return "--child-check takes a check id";
      options.childCheck = id;
    }
    if (std::optional<std::string> share = line.value("share")) {
      std::size_t slash = share->find('/');
      long long index = 0, count = 0;
      if (slash == std::string::npos || !number(share->substr(0, slash), index) ||
          !number(share->substr(slash + 1), count) || index < 0 || count < 1 || index >= count ||
          count > 1024)
        return "--share takes I/N, a share of a check's sweeps";
      options.shareIndex = std::uint64_t(index);
      options.shareCount = std::uint64_t(count);
    }
    if (options.level == 0 && options.listChecks) options.level = kMaxLevel;
    if (options.listChecks) return "";
    if (line.positionals.empty())
      return "give the module to validate: modhost validate MODULE [OBJECT]";
    if (line.positionals.size() > 2) return "too many arguments: modhost validate MODULE [OBJECT]";
    options.modulePath = line.positionals[0];
    if (line.positionals.size() == 2) options.objectPath = line.positionals[1];
    if (options.level == 0) options.level = kMaxLevel;
    return "";
  } catch (const cli::CliError& error) {
    return error.what();
  }
}

}  // namespace modhost::validate
