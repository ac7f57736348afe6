#include "commands/validate/validate_options.h"

#include <algorithm>

#include "command_line/cli_error.h"
#include "command_line/suggestion.h"
#include "commands/validate/checks/checks.h"

namespace modhost::validate {

namespace {

// "there is no check "X"", with the nearest check id when one is near.
std::string unknownCheck(const std::string& id) {
  std::vector<std::string> known;
  for (const Check& check : allChecks()) known.push_back(check.id);
  std::string suggestion = cli::didYouMean(id, known);
  return "there is no check \"" + id + "\"" + (suggestion.empty() ? " (see --list)" : suggestion);
}

}  // namespace

ValidateOptions readValidateOptions(const cli::CommandLine& line) {
  ValidateOptions options;
  options.listChecks = line.has("list");
  options.inProcess = line.has("in-process");
  options.json = line.has("json");
  options.level = int(line.number("level"));
  options.seed = std::uint32_t(line.number("seed"));
  options.sweepPoints = std::uint64_t(line.number("sweep"));
  if (line.has("exhaustive")) options.sweepPoints.reset();
  options.timeoutSeconds = int(line.number("timeout"));
  options.runTimeoutSeconds = int(line.number("run-timeout"));
  options.memoryMb = std::uint64_t(line.number("memory"));
  options.loadingSeconds = int(line.number("load-timeout"));
  options.jobs = int(line.numberIfGiven("jobs").value_or(0));
  options.junitPath = line.value("junit");
  if (options.junitPath && options.junitPath->empty())
    throw cli::usageError("--junit takes a file to write the JUnit report to");
  for (const char* name : {"only", "skip"})
    for (const std::string& id : line.list(name)) {
      if (findCheck(id) == nullptr) throw cli::usageError(unknownCheck(id));
      (std::string(name) == "only" ? options.only : options.skip).push_back(id);
    }
  for (const std::string& id : options.only)
    if (std::find(options.skip.begin(), options.skip.end(), id) != options.skip.end())
      throw cli::usageError("--only and --skip both name the check \"" + id +
                            "\"; give it to one of them");
  if (std::optional<std::string> id = line.value("child-check")) {
    if (findCheck(*id) == nullptr) throw cli::usageError("--child-check takes a check id");
    options.childCheck = id;
  }
  if (line.has("share")) {
    auto [index, count] = line.pair("share");
    options.shareIndex = std::uint64_t(index);
    options.shareCount = std::uint64_t(count);
  }
  if (options.listChecks) return options;
  options.modulePath = line.positionals[0];
  if (line.positionals.size() == 2) options.objectPath = line.positionals[1];
  return options;
}

}  // namespace modhost::validate
