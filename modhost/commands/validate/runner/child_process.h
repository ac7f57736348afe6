// Runs one check as a job of its own (process/job.h), so that a crash, hang
// or flood of the module ends that process and not the validation, and reads
// its verdict from the job's channel (report_channel.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "commands/validate/kit/check.h"
#include "process/job_child.h"

namespace modhost::validate {

struct ChildRequest {
  std::vector<std::string> args;  // after the program: "validate", MODULE, ...
  std::string preload;            // a library the child preloads, or ""
  double timeoutSeconds = 0;      // 0: none
  std::uint64_t memoryMb = 0;     // 0: no limit
};

struct ChildResult {
  CheckOutcome outcome;
  double seconds = 0;
  std::uint64_t place = 0;  // of the last activation the child reported
};

// The check's outcome as the child reported it under `token`; crashed when
// it ended without reporting, timed out when it outlived the time limit.
ChildResult runCheckInChild(const ChildRequest& request, const std::string& token);

// The child's side of the channel.
class ParentChannel {
 public:
  explicit ParentChannel(process::JobChild& job) : job_(job) {}
  void activity(const std::string& text, std::uint64_t place);
  void outcome(const CheckOutcome& outcome);

 private:
  process::JobChild& job_;
};

}  // namespace modhost::validate
