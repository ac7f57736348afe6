#include "commands/validate/report/validate_report.h"

#include <cstdio>
#include <iomanip>

#include "command_line/json_string.h"
#include "commands/validate/checks/checks.h"

namespace modhost::validate {

namespace {

// Checks quicker than this show no time in the text report (the JSON and
// JUnit reports give every one): on small objects the figure is noise.
constexpr double kShownSeconds = 1.0;

}  // namespace

std::string secondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, seconds < 10 ? "%.2f s" : "%.1f s", seconds);
  return text;
}

std::size_t ValidationReport::faults() const {
  std::size_t n = 0;
  for (const CheckResult& result : results) n += result.outcome.fault() ? 1 : 0;
  return n;
}

std::string ValidationReport::nothingChecked() const {
  if (faults() > 0 || count(CheckStatus::kPassed) > 0) return "";
  if (results.empty()) return "nothing was checked: no check was selected";
  return "nothing was checked: every check was skipped";
}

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
  out << "  " << std::left << std::setw(9) << statusName(result.outcome.status) << ' '
      << std::setw(32) << result.check->id << ' ' << std::right << std::setw(7)
      << (result.seconds >= kShownSeconds ? secondsText(result.seconds) : "") << "  "
      << result.check->description << std::left << '\n';
  CheckStatus status = result.outcome.status;
  if (!result.outcome.sweeps.empty()) out << "            " << result.outcome.sweeps << '\n';
  if (status == CheckStatus::kPassed) return;
  if (!result.outcome.message.empty()) out << "            " << result.outcome.message << '\n';
  if (result.outcome.fault()) out << "            reproduce: " << result.reproduce << '\n';
}

void printSummary(std::ostream& out, const ValidationReport& report) {
  out << report.count(CheckStatus::kPassed) << " passed, " << report.count(CheckStatus::kFailed)
      << " failed, " << report.count(CheckStatus::kCrashed) << " crashed, "
      << report.count(CheckStatus::kTimedOut) << " timed out, "
      << report.count(CheckStatus::kSkipped) << " skipped\n";
  if (std::string why = report.nothingChecked(); !why.empty()) out << why << '\n';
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
        << ", \"sweeps\": " << jsonQuoted(result.outcome.sweeps) << ", \"seconds\": " << std::fixed
        << std::setprecision(3) << result.seconds
        << ", \"reproduce\": " << jsonQuoted(result.reproduce) << '}';
  }
  out << "],\n \"passed\": " << report.count(CheckStatus::kPassed)
      << ", \"failed\": " << report.count(CheckStatus::kFailed)
      << ", \"crashed\": " << report.count(CheckStatus::kCrashed)
      << ", \"timed out\": " << report.count(CheckStatus::kTimedOut)
      << ", \"skipped\": " << report.count(CheckStatus::kSkipped)
      << ", \"reason\": " << jsonQuoted(report.nothingChecked())
      << ", \"verdict\": " << jsonQuoted(report.success() ? "SUCCESS" : "FAILURE") << "}\n";
}

void printCheckList(std::ostream& out, int level, bool json) {
  bool first = true;
  if (json) out << '[';
  for (const Check& check : allChecks()) {
    if (check.level > level) continue;
    if (!json) {
      out << "  " << check.level << "  " << std::left << std::setw(32) << check.id << ' '
          << check.description << '\n';
      continue;
    }
    out << (first ? "\n " : ",\n ") << "{\"id\": " << jsonQuoted(check.id)
        << ", \"level\": " << check.level << ", \"description\": " << jsonQuoted(check.description)
        << ", \"requires\": [";
    for (std::size_t i = 0; i < check.requires_.size(); ++i)
      out << (i == 0 ? "" : ", ") << jsonQuoted(check.requires_[i]);
    out << "]}";
    first = false;
  }
  if (json) out << "]\n";
}

}  // namespace modhost::validate
