// The JUnit XML report for CI: one testsuite, one testcase a check; a
// failure for a failed check, an error for a crash or a time-out, each with
// its message and the command that reproduces it.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "validate/validate_report.h"

namespace modhost::validate {

namespace {

std::string xml(const std::string& text) {
  std::string out;
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        // XML 1.0 allows no other control character, not even escaped.
        out += u < 0x20 && c != '\n' && c != '\t' ? '?' : c;
    }
  }
  return out;
}

std::string seconds(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

}  // namespace

bool writeJunit(const std::string& path, const ValidationReport& report, std::string& error) {
  double total = 0;
  for (const CheckResult& result : report.results) total += result.seconds;
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<testsuites>\n  <testsuite name=\"modhost validate " << xml(report.module)
      << "\" tests=\"" << report.results.size() << "\" failures=\""
      << report.count(CheckStatus::kFailed) << "\" errors=\""
      << report.count(CheckStatus::kCrashed) + report.count(CheckStatus::kTimedOut)
      << "\" skipped=\"" << report.count(CheckStatus::kSkipped) << "\" time=\"" << seconds(total)
      << "\">\n";
  for (const CheckResult& result : report.results) {
    const CheckOutcome& outcome = result.outcome;
    out << "    <testcase classname=\"validate.level" << result.check->level << "\" name=\""
        << xml(result.check->id) << "\" time=\"" << seconds(result.seconds) << "\"";
    std::string body = outcome.message + "\nreproduce: " + result.reproduce;
    switch (outcome.status) {
      case CheckStatus::kPassed:
        out << "/>\n";
        continue;
      case CheckStatus::kSkipped:
        out << ">\n      <skipped message=\"" << xml(outcome.message) << "\"/>\n";
        break;
      case CheckStatus::kFailed:
        out << ">\n      <failure message=\"" << xml(outcome.message) << "\">" << xml(body)
            << "</failure>\n";
        break;
      case CheckStatus::kCrashed:
      case CheckStatus::kTimedOut:
        out << ">\n      <error type=\"" << statusName(outcome.status) << "\" message=\""
            << xml(outcome.message) << "\">" << xml(body) << "</error>\n";
        break;
    }
    out << "    </testcase>\n";
  }
  out << "  </testsuite>\n</testsuites>\n";

  // Through a temporary beside it, so that a failed write leaves the old file.
  std::string temporary = path + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << out.str();
    file.close();
    if (!file) {
      std::remove(temporary.c_str());
      error = path + ": cannot write the JUnit report there";
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    error = path + ": cannot write the JUnit report there";
    return false;
  }
  return true;
}

}  // namespace modhost::validate
