#include "validate/validate_report.h"

#include <cstdio>
#include <iomanip>

#include "cli/json_string.h"
#include "validate/checks.h"

namespace modhost::validate {

std::size_t ValidationReport::count(CheckStatus status) const {
  std::size_t n = 0;
  for (const CheckResult& result : results) n += result.outcome.status == status ? 1 : 0;
  return n;
}

void printHeader(std::ostream& out, const ValidationReport& report) {
  out << "Validating " << report.module << " on " << report.object << " (level " << report.level
      << ", seed " << report.seed << ")\n";
}

void printCheckResult(std::ostream& out, const CheckResult& result) {
  out << "  " << std::left << std::setw(8) << statusName(result.outcome.status) << ' '
      << std::setw(32) << result.check->id << ' ' << result.check->description << '\n';
  CheckStatus status = result.outcome.status;
  if (status == CheckStatus::kPassed) return;
  if (!result.outcome.message.empty()) out << "           " << result.outcome.message << '\n';
  if (status == CheckStatus::kFailed || status == CheckStatus::kCrashed)
    out << "           reproduce: " << result.reproduce << '\n';
}

void printSummary(std::ostream& out, const ValidationReport& report) {
  out << report.count(CheckStatus::kPassed) << " passed, " << report.count(CheckStatus::kFailed)
      << " failed, " << report.count(CheckStatus::kCrashed) << " crashed, "
      << report.count(CheckStatus::kSkipped) << " skipped\n";
  out << (report.success() ? "SUCCESS" : "FAILURE") << '\n';
}

void printJson(std::ostream& out, const ValidationReport& report) {
  out << "{\"module\": " << jsonQuoted(report.module)
      << ", \"object\": " << jsonQuoted(report.object) << ", \"level\": " << report.level
      << ", \"seed\": " << report.seed << ",\n \"checks\": [";
  for (std::size_t i = 0; i < report.results.size(); ++i) {
    const CheckResult& result = report.results[i];
    out << (i == 0 ? "\n  " : ",\n  ") << "{\"id\": " << jsonQuoted(result.check->id)
        << ", \"level\": " << result.check->level
        << ", \"description\": " << jsonQuoted(result.check->description)
        << ", \"status\": " << jsonQuoted(statusName(result.outcome.status))
        << ", \"message\": " << jsonQuoted(result.outcome.message)
        << ", \"reproduce\": " << jsonQuoted(result.reproduce) << '}';
  }
  out << "],\n \"passed\": " << report.count(CheckStatus::kPassed)
      << ", \"failed\": " << report.count(CheckStatus::kFailed)
      << ", \"crashed\": " << report.count(CheckStatus::kCrashed)
      << ", \"skipped\": " << report.count(CheckStatus::kSkipped)
      << ", \"verdict\": " << jsonQuoted(report.success() ? "SUCCESS" : "FAILURE") << "}\n";
}

void printCheckList(std::ostream& out) {
  for (const Check& check : allChecks())
    out << "  " << check.level << "  " << std::left << std::setw(32) << check.id << ' '
        << check.description << '\n';
}

}  // namespace modhost::validate
