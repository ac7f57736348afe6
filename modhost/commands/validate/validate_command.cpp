#include "commands/validate/validate_command.h"

#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>

#include "command_line/cli_error.h"
#include "command_line/exit_codes.h"
#include "commands/validate/checks/checks.h"
#include "commands/validate/kit/allocator_shim.h"
#include "commands/validate/kit/builtin_object.h"
#include "commands/validate/kit/check_context.h"
#include "commands/validate/report/validate_report.h"
#include "commands/validate/runner/check_runner.h"
#include "commands/validate/runner/check_shares.h"
#include "commands/validate/runner/child_process.h"
#include "commands/validate/runner/command_words.h"
#include "commands/validate/validate_options.h"
#include "console/message_prefix.h"
#include "loader/library_file_check.h"
#include "loader/module_stage.h"
#include "lwo2/lwo2_reader.h"
#include "output/output_file.h"
#include "process/job.h"
#include "process/modhost_child.h"

namespace modhost::validate {

namespace {

// The arguments that name what is validated, for the child and for the
// reproducing command.
std::vector<std::string> subjectArgs(const ValidateOptions& options) {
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
  return process::thisProgramPath();
}

// With --in-process modhost preloads the allocator shim itself
// (restartWithAllocatorShim), so the command names it only when the user
// did, in MODHOST_FAILMALLOC.
std::string reproduceCommand(const ValidateOptions& options, const Check& check) {
  std::string command;
  const char* shim = std::getenv("MODHOST_FAILMALLOC");
  if (check.needsAllocatorShim && shim != nullptr && *shim != 0 && !allocatorShimPath().empty())
    command = "MODHOST_FAILMALLOC=" + commandWord(shim) + " ";
  command += commandWord(programPath()) + " validate";
  for (const std::string& arg : subjectArgs(options)) command += " " + commandWord(arg);
  return command + " --only " + check.id + " --in-process";
}

// A module file that cannot be opened is a mistyped path, not a module to
// check: one line, as list and run say it.
void checkModuleFileOpens(const std::string& path) {
  if (std::optional<std::string> missing = missingModuleFile(path)) throw cli::loadError(*missing);
}

Object loadObject(const ValidateOptions& options) {
  if (!options.objectPath) return builtinObject();
  lwo2::ReadResult read = lwo2::readObjectFile(*options.objectPath);
  if (!read.object)
    throw cli::loadError(read.error ? lwo2::describeError(*options.objectPath, *read.error)
                                    : *options.objectPath + ": the object could not be read");
  Object object = std::move(*read.object);
  if (object.layers.empty()) object.layers.emplace_back();
  return object;
}

// `object` by value: a check's child hands over the one it read, so that a
// large object is not held twice.
CheckOutcome runHere(const Check& check, const ValidateOptions& options, Object object,
                     bool toParent, CheckContext::Share share = {}) {
  try {
    CheckContext context(options.modulePath, std::move(object), options.seed);
    context.setSweepPlan({options.sweepPoints, options.seed});
    if (toParent) context.onActivation(reportActivity);
    context.setShare(share);
    return runCheck(check, context);
  } catch (const std::exception& error) {
    return {CheckStatus::kCrashed,
            std::string("the check stopped on an exception: ") + error.what()};
  }
}

// The child's whole work: one check, reported on the job's channel.
[[noreturn]] void runChild(const Check& check, const ValidateOptions& options, Object object) {
  reportOutcome(
      runHere(check, options, std::move(object), true, {options.shareIndex, options.shareCount}));
  std::cout.flush();
  std::cerr.flush();
  std::_Exit(0);
}

std::vector<const Check*> selectChecks(const ValidateOptions& options) {
  std::vector<const Check*> selected;
  for (const Check& check : allChecks()) {
    bool wanted = options.only.empty() ? check.level <= options.level : false;
    for (const std::string& id : options.only) wanted = wanted || id == check.id;
    for (const std::string& id : options.skip) wanted = wanted && id != check.id;
    if (wanted) selected.push_back(&check);
  }
  return selected;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One process of a check: the whole check, or one of `count` shares of it.
ChildResult runInChild(const Check& check, const ValidateOptions& options, double seconds,
                       std::uint64_t share, std::uint64_t count, ProcessSlots& slots) {
  ChildRequest request;
  request.args = {"validate"};
  for (const std::string& arg : subjectArgs(options)) request.args.push_back(arg);
  request.args.insert(request.args.end(), {"--child-check", check.id});
  if (count > 1)
    request.args.insert(request.args.end(),
                        {"--share", std::to_string(share) + "/" + std::to_string(count)});
  if (std::error_code error;
      check.needsAllocatorShim && std::filesystem::exists(allocatorShimPath(), error))
    request.preload = allocatorShimPath();
  request.timeoutSeconds = seconds;
  request.memoryMb = options.memoryMb;
  request.loadingSeconds = options.loadingSeconds;
  request.loadingStage = stageName(ModuleStage::kLoading);
  ProcessSlots::Held slot(slots);
  return runCheckInChild(request);
}

CheckResult runOne(const Check& check, const ValidateOptions& options, const Object& object,
                   std::chrono::steady_clock::time_point deadline, int jobs, ProcessSlots& slots) {
  CheckResult result{&check, {}, reproduceCommand(options, check), 0};
  const double left =
      std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
  const std::string runLimit = "the validation's time limit (--run-timeout " +
                               std::to_string(options.runTimeoutSeconds) + " s) ran out";
  if (left <= 0) {
    result.outcome = {CheckStatus::kTimedOut, "not run: " + runLimit};
    return result;
  }
  if (options.inProcess) {
    auto start = std::chrono::steady_clock::now();
    result.outcome =
        runHere(check, options, object, false, {options.shareIndex, options.shareCount});
    result.seconds = secondsSince(start);
    return result;
  }
  // --timeout 0: no limit of its own, only the run's.
  const bool cutShort = options.timeoutSeconds == 0 || left < options.timeoutSeconds;
  const double seconds = cutShort ? left : options.timeoutSeconds;
  const int shares = check.shareable ? std::min(jobs, kMaxShares) : 1;
  auto start = std::chrono::steady_clock::now();
  if (shares <= 1) {
    result.outcome = runInChild(check, options, seconds, 0, 1, slots).outcome;
  } else {
    std::vector<ShareOutcome> outcomes(static_cast<std::size_t>(shares));
    std::vector<std::thread> threads;
    for (int share = 0; share < shares; ++share)
      threads.emplace_back([&, share] {
        ChildResult child =
            runInChild(check, options, seconds, std::uint64_t(share), std::uint64_t(shares), slots);
        outcomes[std::size_t(share)] = {std::move(child.outcome), child.place};
      });
    for (std::thread& thread : threads) thread.join();
    result.outcome = mergeShares(outcomes);
  }
  if (cutShort && result.outcome.status == CheckStatus::kTimedOut)
    result.outcome.message = "stopped: " + runLimit;
  result.seconds = secondsSince(start);
  return result;
}

}  // namespace

int runValidate(const cli::CommandLine& line, cli::Streams& io) {
  const ValidateOptions options = readValidateOptions(line);
  std::ostream& out = io.out;
  std::ostream& err = io.err;
  if (options.listChecks) {
    printCheckList(out, options.level, options.json);
    return kExitOk;
  }
  if (options.childCheck && !process::isJobChild())
    throw cli::usageError(
        "--child-check is how the validator runs one check in a process of its own; to run one "
        "check, give --only ID (with --in-process for a debugger)");
  if (options.shareCount > 1 && !options.childCheck && !options.inProcess)
    throw cli::usageError(
        "--share I/N runs one share of the sweeps of a check in one process; give it with "
        "--in-process (and --only ID), or leave the shares to -j");
  std::vector<std::string> inputs{options.modulePath};
  if (options.objectPath) inputs.push_back(*options.objectPath);
  if (options.junitPath)
    if (auto problem = checkOutputs({{"--junit", *options.junitPath}}, inputs))
      throw cli::usageError(*problem);
  if (options.inProcess && !options.childCheck) restartWithAllocatorShim();
  checkModuleFileOpens(options.modulePath);
  Object object = loadObject(options);
  if (options.childCheck) runChild(*findCheck(*options.childCheck), options, std::move(object));

  ValidationReport report;
  report.module = options.modulePath;
  report.object = options.objectPath ? *options.objectPath : "the built-in cube";
  report.level = options.level;
  report.seed = options.seed;
  if (!options.json) printHeader(out, report);
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(options.runTimeoutSeconds);
  int jobs = options.inProcess ? 1 : options.jobs;
  if (jobs == 0) jobs = int(std::max(1u, std::thread::hardware_concurrency()));
  ProcessSlots slots(jobs);
  // Progress goes to a terminal only, on one line that each result replaces.
  const bool progress = !options.json && &out == &std::cout && process::outputIsTerminal();
  auto clearProgress = [&] {
    if (progress) out << "\r\033[K";
  };
  report.results = runChecks(
      selectChecks(options), jobs,
      [&](const Check& check) { return runOne(check, options, object, deadline, jobs, slots); },
      [&](const CheckResult& result) {
        if (options.json) return;
        clearProgress();
        printCheckResult(out, result);
        out.flush();
      },
      [&](std::size_t done, std::size_t total) {
        if (!progress || done == total) return;
        out << "\r  [" << done << " of " << total << " checks done]" << std::flush;
      });
  clearProgress();
  std::string junitError;
  bool junitWritten =
      !options.junitPath || writeJunit(*options.junitPath, report, inputs, junitError);
  if (options.json) {
    printJson(out, report);
    err << (report.success() ? "SUCCESS" : "FAILURE") << '\n';
  } else {
    printSummary(out, report);
  }
  if (!junitWritten && !report.success()) err << cli::messagePrefix() << junitError << '\n';
  if (!report.success()) return kExitModuleFault;  // the verdict first, then any output error
  if (!junitWritten) {
    err << cli::messagePrefix() << junitError << '\n';
    return kExitUsage;
  }
  return kExitOk;
}

}  // namespace modhost::validate
