#include "cli/crash_report.h"

#include "cli/activation_process.h"

namespace modhost::cli {

std::string crashReport(const CrashFacts& facts) {
  std::string text = "modhost: crash: the activation of " + facts.activation + " " + facts.how +
                     "; the selection is not reported\n";
  if (facts.lastCall.empty())
    text += "modhost: crash: the module made no host call before it\n";
  else
    text += "modhost: crash: last host call (" + std::to_string(facts.calls) +
            (facts.calls == 1 ? " call" : " calls") + " made): " + facts.lastCall + "\n";
  // Where the activation has a process of its own, --in-process brings it
  // into modhost's, for a debugger; the Windows modhost has it there already.
  text += childProcessesAvailable()
              ? "modhost: crash: rerun with --in-process under a debugger to see where\n"
              : "modhost: crash: rerun under a debugger to see where\n";
  return text;
}

}  // namespace modhost::cli
