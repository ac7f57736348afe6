// The JUnit XML report for CI: one testsuite, one testcase a check; a
// failure for a failed check, an error for a crash or a time-out, each with
// its message and the command that reproduces it.
#include <cstdio>
#include <sstream>

#include "commands/validate/report/validate_report.h"
#include "output/output_file.h"

namespace modhost::validate {

namespace {

// The length of the well-formed UTF-8 sequence at `at`, or 0.
std::size_t utf8Length(const std::string& text, std::size_t at) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(at);
  std::size_t length = lead < 0x80                    ? 1
                       : lead >= 0xC2 && lead <= 0xDF ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 0;
  if (length == 0 || at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
  // No overlong form, no surrogate, nothing past U+10FFFF.
  unsigned char second = byte(at + 1);
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
    return 0;
  return length;
}

// The text escaped for XML; a byte that is no part of UTF-8 (a file name in
// another encoding) becomes U+FFFD, since the file is declared UTF-8.
std::string xml(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    char c = text[i];
    auto u = static_cast<unsigned char>(c);
    if (u >= 0x80) {
      std::size_t length = utf8Length(text, i);
      out += length == 0 ? std::string("\xEF\xBF\xBD") : text.substr(i, length);
      i += length == 0 ? 1 : length;
      continue;
    }
    ++i;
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

bool writeJunit(const std::string& path, const ValidationReport& report,
                const std::vector<std::string>& inputs, std::string& error) {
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

  // Through the output guard, so that a failed write leaves the old file.
  OutputFile file;
  const std::string text = out.str();
  if (!file.open(path, inputs, &error) || !file.write(text.data(), text.size(), &error) ||
      !file.commit(&error)) {
    error = "--junit " + path + ": cannot write the JUnit report there: " + error;
    return false;
  }
  return true;
}

}  // namespace modhost::validate
