// The validator's report: one line per check as it ends (with the message
// and the reproducing command under a failure or crash), a count, and the
// verdict; or the same as one JSON object.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "validate/check.h"

namespace modhost::validate {

struct CheckResult {
  const Check* check = nullptr;
  CheckOutcome outcome;
  std::string reproduce;  // a command that runs this check alone, in one process
};

struct ValidationReport {
  std::string module;
  std::string object;  // a path, or "the built-in cube"
  int level = 0;
  std::uint32_t seed = 0;
  std::vector<CheckResult> results;

  std::size_t count(CheckStatus status) const;
  bool success() const { return count(CheckStatus::kFailed) + count(CheckStatus::kCrashed) == 0; }
};

void printHeader(std::ostream& out, const ValidationReport& report);
void printCheckResult(std::ostream& out, const CheckResult& result);
// The counts and the verdict line, "SUCCESS" or "FAILURE".
void printSummary(std::ostream& out, const ValidationReport& report);
void printJson(std::ostream& out, const ValidationReport& report);
void printCheckList(std::ostream& out);

}  // namespace modhost::validate
