// The validator's report: one line per check as it ends (with the message
// and the reproducing command under a failure or crash), a count, and the
// verdict; or the same as one JSON object.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "commands/validate/kit/check.h"

namespace modhost::validate {

struct CheckResult {
  const Check* check = nullptr;
  CheckOutcome outcome;
  std::string reproduce;  // a command that runs this check alone, in one process
  double seconds = 0;     // the check's time, in its process or here
};

struct ValidationReport {
  std::string module;
  std::string object;  // a path, or "the built-in cube"
  int level = 0;
  std::uint32_t seed = 0;
  std::vector<CheckResult> results;

  std::size_t count(CheckStatus status) const;
  std::size_t faults() const;
  // No check failed, crashed or timed out, and at least one passed.
  bool success() const { return faults() == 0 && count(CheckStatus::kPassed) > 0; }
  // Why a run without a fault still fails: nothing was checked. "" else.
  std::string nothingChecked() const;
};

void printHeader(std::ostream& out, const ValidationReport& report);
void printCheckResult(std::ostream& out, const CheckResult& result);
// The counts and the verdict line, "SUCCESS" or "FAILURE".
void printSummary(std::ostream& out, const ValidationReport& report);
void printJson(std::ostream& out, const ValidationReport& report);
// The checks up to `level`, as lines or as a JSON array.
void printCheckList(std::ostream& out, int level, bool json);
// A JUnit XML report: one testcase a check, written through the output
// guard (never onto one of `inputs`). False with `error` set when the file
// cannot be written.
bool writeJunit(const std::string& path, const ValidationReport& report,
                const std::vector<std::string>& inputs, std::string& error);
// "12.3 s", "0.04 s".
std::string secondsText(double seconds);

}  // namespace modhost::validate
