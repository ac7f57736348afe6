// Runs one check in a child process: the validator's own program again,
// with a time limit, so that a crash or hang of the module ends the child
// and not the validation.
#pragma once

#include <string>
#include <vector>

#include "validate/check.h"

namespace modhost::validate {

struct ChildRequest {
  std::vector<std::string> args;  // after the program: "validate", MODULE, ...
  std::string preload;            // LD_PRELOAD for the child, or ""
  int timeoutSeconds = 300;
};

// The number the child writes its outcome to.
inline constexpr int kChildReportFd = 97;

// The check's outcome as the child reported it; crashed when it ended, or
// was stopped at the time limit, without reporting.
CheckOutcome runCheckInChild(const ChildRequest& request);

// The child's side: what it is about to activate, then the outcome, which
// closes `fd`.
void reportProgress(int fd, const std::string& activity);
void reportToParent(int fd, const CheckOutcome& outcome);

}  // namespace modhost::validate
