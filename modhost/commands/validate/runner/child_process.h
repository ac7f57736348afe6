// Runs one check in a child of modhost (process/modhost_child.h), so that a
// crash, hang or flood of the module ends that process and not the
// validation, and makes its verdict a check's outcome; the child's side
// sends what it runs and its outcome.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "commands/validate/kit/check.h"
#include "process/modhost_child.h"

namespace modhost::validate {

struct ChildRequest {
  std::vector<std::string> args;  // after the program: "validate", MODULE, ...
  std::string preload;            // a library the child preloads, or ""
  double timeoutSeconds = 300;
  std::uint64_t memoryMb = 0;  // 0: no limit
  double loadingSeconds = 0;   // each loading of the module; 0: none but the timeout
  std::string loadingStage;    // the name of that stage in the child's records
};

struct ChildResult {
  CheckOutcome outcome;
  double seconds = 0;
  std::uint64_t place = 0;  // of the last activation the child reported
};

// The check's outcome as the child reported it; crashed when it ended
// without reporting, timed out when it outlived the time limit.
ChildResult runCheckInChild(const ChildRequest& request);

// An outcome as the child's verdict, and back: none for a status no child
// reports (a crash or a time-out is the parent's finding).
process::VerdictRecord verdictOf(const CheckOutcome& outcome);
std::optional<CheckOutcome> outcomeOf(const process::VerdictRecord& verdict);

// The child's side: what the check runs now, and its outcome.
// `place`: the activation's place in the seed's order (SweepLedger).
void reportActivity(const std::string& text, std::uint64_t place);
void reportOutcome(const CheckOutcome& outcome);

}  // namespace modhost::validate
