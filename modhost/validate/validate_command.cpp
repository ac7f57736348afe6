#include "validate/validate_command.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>

#include "cli/exit_codes.h"
#include "cli/help_text.h"
#include "lwo2/lwo2_reader.h"
#include "validate/allocator_shim.h"
#include "validate/builtin_object.h"
#include "validate/check_context.h"
#include "validate/checks.h"
#include "validate/child_process.h"
#include "validate/validate_options.h"
#include "validate/validate_report.h"

namespace modhost::validate {

namespace {

std::string shellWord(const std::string& word) {
  if (!word.empty() && word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                              "0123456789_-./=,:+@%") == std::string::npos)
    return word;
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The arguments that name what is validated, for the child and for the
// reproducing command.
std::vector<std::string> subjectArgs(const ValidateOptions& options) {
  // A sweep count equal to SweepPlan::kDefaultPoints is left out, so the child falls back on the
  // initial value in ValidateOptions. The two defaults must stay equal, or parent and child would
  // sweep different points. A count of 64 gives "--sweep 64"; no count at all gives
  // "--exhaustive".
  std::vector<std::string> args{options.modulePath};
  if (options.objectPath) args.push_back(*options.objectPath);
  args.push_back("--seed");
  args.push_back(std::to_string(options.seed));
  if (!options.sweepPoints) {
    args.push_back("--exhaustive");
  } else if (*options.sweepPoints != SweepPlan::kDefaultPoints) {
    args.push_back("--sweep");
    args.push_back(std::to_string(*options.sweepPoints));
  }
  return args;
}

// This program, as the reproducing command names it: $MODHOST_PROGRAM when
// another program runs this one for its user (the native modhost running
// modhost.exe under Wine), else this program's file.
std::string programPath() {
  if (const char* name = std::getenv("MODHOST_PROGRAM"); name != nullptr && *name != 0) return name;
  return thisProgram();
}

std::string reproduceCommand(const ValidateOptions& options, const Check& check) {
  std::string command;
  std::string shim = allocatorShimPath();
  if (check.needsAllocatorShim && !shim.empty()) command = "LD_PRELOAD=" + shellWord(shim) + " ";
  command += shellWord(programPath()) + " validate";
  for (const std::string& arg : subjectArgs(options)) command += " " + shellWord(arg);
  return command + " --only " + check.id + " --in-process";
}

// Fills `object` from the given file, or with the built-in one when no path was given. On false
// the reason is already on `err` and `object` is untouched, so the caller only has to pick the
// exit code.
bool loadObject(const ValidateOptions& options, Object& object, std::ostream& err) {
  if (!options.objectPath) {
    object = builtinObject();
    return true;
  }
  lwo2::ReadResult read = lwo2::readObjectFile(*options.objectPath);
  if (!read.object) {
    // A failed read may come without an error value; the fallback text keeps the message from
    // being empty.
    err << "modhost validate: "
        << (read.error ? lwo2::describeError(*options.objectPath, *read.error)
                       : *options.objectPath + ": the object could not be read")
        << '\n';
    return false;
  }
  object = std::move(*read.object);
  // An object without layers gets one default layer, so a check can rely on there being a first
  // layer.
  if (object.layers.empty()) object.layers.emplace_back();
  return true;
}

CheckOutcome runHere(const Check& check, const ValidateOptions& options, const Object& object) {
  try {
    CheckContext context(options.modulePath, object, options.seed);
    context.setSweepPlan({options.sweepPoints, options.seed});
    if (options.reportFd >= 0)
      context.onActivation(
          [fd = options.reportFd](const std::string& activity) { reportProgress(fd, activity); });
    CheckOutcome outcome = check.run(context);
    if (outcome.ok() && outcome.message.empty() && context.runs() > 0)
      outcome.message = std::to_string(context.runs()) + " activations";
    if (std::string sweeps = context.sweepSummary(); !sweeps.empty() && outcome.ok())
      outcome.message += "; " + sweeps;
    return outcome;
  } catch (const std::exception& error) {
    return {CheckStatus::kCrashed,
            std::string("the check stopped on an exception: ") + error.what()};
  }
}

// The child's whole work: one check, its module unloaded before it reports.
[[noreturn]] void runChild(const Check& check, const ValidateOptions& options,
                           const Object& object) {
  prepareCheckProcess();
  CheckOutcome outcome = runHere(check, options, object);
  reportToParent(options.reportFd, outcome);
  std::cout.flush();
  std::cerr.flush();
  std::_Exit(0);
}

std::vector<const Check*> selectChecks(const ValidateOptions& options) {
  std::vector<const Check*> selected;
  for (const Check& check : allChecks()) {
    bool wanted = options.only.empty() ? check.level <= options.level : false;
    for (const std::string& id : options.only) wanted = wanted || id == check.id;
    if (wanted) selected.push_back(&check);
  }
  return selected;
}

// A check whose groundwork failed in this run is skipped.
std::string unmetRequirement(const Check& check, const std::map<std::string, CheckStatus>& done) {
  for (const char* id : check.requires_) {
    auto found = done.find(id);
    if (found != done.end() && found->second != CheckStatus::kPassed)
      return std::string("it builds on ") + id + ", which " +
             (found->second == CheckStatus::kSkipped ? "was skipped" : statusName(found->second));
  }
  return "";
}

}  // namespace

int runValidate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ValidateOptions options;
  if (std::string error = parseValidateOptions(args, options); !error.empty()) {
    err << "modhost validate: " << error << '\n';
    return kExitUsage;
  }
  if (options.help) {
    out << cli::commandHelp(cli::commandDoc("validate"));
    return kExitOk;
  }
  if (options.listChecks) {
    printCheckList(out);
    return kExitOk;
  }
  Object object;
  if (!loadObject(options, object, err)) return kExitLoad;
  if (options.childCheck) runChild(*findCheck(*options.childCheck), options, object);

  ValidationReport report;
  report.module = options.modulePath;
  report.object = options.objectPath ? *options.objectPath : "the built-in cube";
  report.level = options.level;
  report.seed = options.seed;
  if (!options.json) printHeader(out, report);
  std::map<std::string, CheckStatus> done;
  for (const Check* check : selectChecks(options)) {
    CheckResult result{check, {}, reproduceCommand(options, *check)};
    if (std::string unmet = unmetRequirement(*check, done); !unmet.empty()) {
      result.outcome = CheckOutcome::skipped(unmet);
    } else if (options.inProcess) {
      result.outcome = runHere(*check, options, object);
    } else {
      ChildRequest request;
      request.args = {"validate"};
      for (const std::string& arg : subjectArgs(options)) request.args.push_back(arg);
      request.args.insert(request.args.end(), {"--child-check", check->id, "--report-fd",
                                               std::to_string(kChildReportFd)});
      if (std::error_code error;
          check->needsAllocatorShim && std::filesystem::exists(allocatorShimPath(), error))
        request.preload = allocatorShimPath();
      request.timeoutSeconds = options.timeoutSeconds;
      result.outcome = runCheckInChild(request);
    }
    done[check->id] = result.outcome.status;
    if (!options.json) {
      printCheckResult(out, result);
      out.flush();
    }
    report.results.push_back(std::move(result));
  }
  if (options.json) {
    printJson(out, report);
    err << (report.success() ? "SUCCESS" : "FAILURE") << '\n';
  } else {
    printSummary(out, report);
  }
  return report.success() ? kExitOk : kExitModuleFault;
}

}  // namespace modhost::validate
