// The registry: every check, area by area, in the order in which they run.
#include "commands/validate/checks/checks.h"

namespace modhost::validate {

const char* statusName(CheckStatus status) {
  switch (status) {
    case CheckStatus::kPassed:
      return "passed";
    case CheckStatus::kFailed:
      return "failed";
    case CheckStatus::kSkipped:
      return "skipped";
    case CheckStatus::kCrashed:
      return "crashed";
    case CheckStatus::kTimedOut:
      return "timed out";
  }
  return "?";
}

const std::vector<Check>& allChecks() {
  static const std::vector<Check> checks = [] {
    std::vector<Check> all;
    addFaceChecks(all);
    addActivationChecks(all);
    addProtocolChecks(all);
    addGuardChecks(all);
    addFaultSweepChecks(all);
    addLeakChecks(all);
    addAllocationChecks(all);
    return all;
  }();
  return checks;
}

const Check* findCheck(const std::string& id) {
  for (const Check& check : allChecks())
    if (id == check.id) return &check;
  return nullptr;
}

}  // namespace modhost::validate
