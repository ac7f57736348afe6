// Runs one check in a child process, so that a crash or hang of the module
// ends the child and not the validation, and reads its verdict from the
// report channel (report_channel.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "validate/check.h"
#include "validate/check_process.h"

namespace modhost::validate {

struct ChildRequest {
  std::vector<std::string> args;  // after the program: "validate", MODULE, ...
  std::string preload;            // LD_PRELOAD for the child, or ""
  int timeoutSeconds = 300;
  std::uint64_t memoryMb = 0;  // 0: no limit
};

struct ChildResult {
  CheckOutcome outcome;
  double seconds = 0;
};

// The check's outcome as the child reported it under `token`; crashed when
// it ended without reporting, timed out when it outlived the time limit.
ChildResult runCheckInChild(const ChildRequest& request, const std::string& token);

// The child's side of the channel.
class ParentChannel {
 public:
  // Reads the token from the token descriptor.
  ParentChannel(int reportFd, int tokenFd);
  void activity(const std::string& text);
  // Sends the outcome and closes the channel.
  void outcome(const CheckOutcome& outcome);

 private:
  int fd_;
  std::string token_;
};

}  // namespace modhost::validate
