// The entry of `modhost validate` in the command table.
#include "command_line/exit_codes.h"
#include "command_line/shared_options.h"
#include "commands/validate/checks/checks.h"
#include "commands/validate/kit/sweep_points.h"
#include "commands/validate/validate_command.h"
#include "commands/validate/validate_options.h"

namespace modhost::validate {

using namespace cli;

CommandDoc validateEntry() {
  CommandDoc doc;
  doc.name = "validate";
  doc.summary = "run the validator's checks on a module; ends with SUCCESS or FAILURE";
  doc.arguments = {{"MODULE", Completion::kModule}, {"OBJECT", Completion::kObject, true}};
  doc.description =
      R"(Runs a registry of checks on a Modeler plug-in module: its face (descriptor,
server table, tags), the opening steps of every activation, the edit protocol
of every server on the object, host-fault sweeps, an allocation-failure sweep
and leaks. Without OBJECT a built-in cube with surfaces, parts and selection
sets is used. Each check runs in a child process with a time limit, so that a
crash or hang is reported with the check's id and a command that reproduces
it (quoted for a POSIX shell; by the Windows modhost, for cmd.exe); several run at once (-j), each with a memory limit too, and the report
gives each one's time. The last line is SUCCESS or FAILURE; a run in which
nothing was checked (every check skipped) is a FAILURE, with the reason. A
fault sweep (the k-th scan element, select call or allocation failing) tries
256 of its positions by default:
the first 32, the last 32 and the rest spread by the seed; the report says
how many of how many each check tried.)";
  doc.options = {
      whole("level", "N", "run the checks of level 1 to N (default: all, {default})", 1, kMaxLevel,
            "a level")
          .byDefault(std::to_string(kMaxLevel)),
      wordList("only", "ID,...", "run only these checks, whatever their level")
          .completing(Completion::kCheck),
      flag("in-process", "run every check in this process (for a debugger)"),
      whole("seed", "S", "seed of the random selections and sweep positions (default {default})", 0,
            4294967295ll, "a seed")
          .byDefault("1"),
      whole("sweep", "N", "positions tried per fault sweep (default {default})", 1, 1ll << 40,
            "a number of positions per fault sweep")
          .byDefault(std::to_string(SweepPlan::kDefaultPoints)),
      flag("exhaustive", "every position of every fault sweep (slow on large objects)"),
      timeoutOption("time limit of one check's process (default {default}; 0: none, but for "
                    "--run-timeout)"),
      loadTimeoutOption(),
      seconds("run-timeout",
              "time limit of the whole validation (default {default}): checks still running "
              "then are ended and those not started are not run, each reported as timed out",
              1, 7 * 86400)
          .byDefault("3600"),
      whole("memory", "MB",
            "address-space limit of one check's process (default 4096; 0: none, the default "
            "in a sanitizer build)",
            0, 1ll << 30, "a number of megabytes (0: no limit)")
          .byDefault(std::to_string(kDefaultMemoryMb)),
      whole("jobs", "N",
            "run N checks at once, each in its own process (default: one per processor)", 1, 1024,
            "a number of checks to run at once")
          .shortly("-j"),
      wordList("skip", "ID,...", "leave these checks out").completing(Completion::kCheck),
      valued("junit", "FILE", "also write a JUnit XML report (one testcase a check) to FILE")
          .completing(Completion::kFile),
      flag("json",
           "print one JSON object on standard output (the verdict line goes to standard error)"),
      flag("list",
           "list the checks with their level and description (up to --level; as JSON with "
           "--json)")
          .alone(),
      // Internal: how the validator starts the process of one check; refused
      // outside a job's child (process/job_child.h).
      valued("child-check", "ID", "").hide(),
      shareOption("share", "", 1024, "a share of a check's sweeps").hide(),
  };
  doc.exitCodes = {{kExitOk, "SUCCESS"},
                   {kExitModuleFault, "FAILURE"},
                   kUsageExit,
                   {kExitLoad, "the object cannot be read"}};
  doc.run = runValidate;
  doc.windowsModuleTime = "run-timeout";
  return doc;
}

}  // namespace modhost::validate
