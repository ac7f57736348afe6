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

// The number the child writes its outcome to (on Windows the value of
// --report-fd is replaced by the pipe's handle).
inline constexpr int kChildReportFd = 97;

// The check's outcome as the child reported it; crashed when it ended, or
// was stopped at the time limit, without reporting.
CheckOutcome runCheckInChild(const ChildRequest& request);

// This program's file, which the children run.
std::string thisProgram();

// The child's side, first: on Windows a crash then ends the process with
// its exception code at once, with no debugger started (Wine starts one).
void prepareCheckProcess();

// The child's side: what it is about to activate, then the outcome, which
// closes `fd`.
void reportProgress(int fd, const std::string& activity);
void reportToParent(int fd, const CheckOutcome& outcome);

}  // namespace modhost::validate
