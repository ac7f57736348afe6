// One check of the validator: a stable id, a one-line description, a level
// of strictness, the checks it builds on, and the function that runs it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace modhost::validate {

class CheckContext;

enum class CheckStatus { kPassed, kFailed, kSkipped, kCrashed, kTimedOut };

struct CheckOutcome {
  CheckStatus status = CheckStatus::kPassed;
  // Failed: what was expected and what happened. Skipped: the unmet
  // precondition. Crashed: how the check's process ended. Timed out: what it
  // was running. Passed: a note, or "".
  std::string message;
  // How many positions of how many the check's fault sweeps tried, or "".
  std::string sweeps = {};
  // What the check did, as numbers: the parts of a check run in several
  // processes are added up from these.
  struct Tally {
    std::uint64_t activations = 0, sweeps = 0, tried = 0, positions = 0;
  } tally = {};

  static CheckOutcome passed(std::string note = "") {
    return {CheckStatus::kPassed, std::move(note)};
  }
  static CheckOutcome skipped(std::string why) { return {CheckStatus::kSkipped, std::move(why)}; }
  static CheckOutcome failed(const std::string& expected, const std::string& happened) {
    return {CheckStatus::kFailed, "expected " + expected + "; happened: " + happened};
  }
  bool ok() const { return status == CheckStatus::kPassed; }
  // Failed, crashed or timed out: the validation fails.
  bool fault() const {
    return status == CheckStatus::kFailed || status == CheckStatus::kCrashed ||
           status == CheckStatus::kTimedOut;
  }
};

using CheckFunc = CheckOutcome (*)(CheckContext& context);

struct Check {
  const char* id;           // kebab-case, stable across releases
  const char* description;  // one line
  int level;                // 1 (basic) to kMaxLevel (strictest)
  CheckFunc run;
  // Checks that must pass first, when they run in the same validation;
  // otherwise this one is skipped, as its findings would only repeat theirs.
  std::vector<const char*> requires_ = {};
  // Needs the allocator shim in its process.
  bool needsAllocatorShim = false;
  // Its work can be shared out: run in several processes, each taking every
  // n-th position of its sweeps (CheckContext::share), the outcomes added up.
  bool shareable = false;
};

inline constexpr int kMaxLevel = 4;

const char* statusName(CheckStatus status);  // "passed", "failed", ..., "timed out"

}  // namespace modhost::validate
