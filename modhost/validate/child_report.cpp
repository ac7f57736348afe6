/*
 * Writes and reads the text a check's process sends its parent: progress lines while the check
 * runs, then one outcome. Both readers search from the end, so the latest entry wins.
 */
#include "validate/child_report.h"

namespace modhost::validate {

namespace {

constexpr const char* kOutcomeMark = "=\n";

}  // namespace

std::string progressFrame(const std::string& activity) {
  std::string line = activity;
  // A line break would split the activity, and lastActivity would then find only its first part.
  for (char& c : line)
    if (c == '\n') c = ' ';
  return "@" + line + "\n";
}

std::string outcomeFrame(const CheckOutcome& outcome) {
  return std::string(kOutcomeMark) + statusName(outcome.status) + "\n" + outcome.message;
}

bool parseOutcome(const std::string& text, CheckOutcome& outcome) {
  // The mark counts only as a line of its own; when no line comes before it, the text must begin
  // with it.
  std::size_t mark = text.rfind(std::string("\n") + kOutcomeMark);
  std::size_t start = mark == std::string::npos ? 0 : mark + 1;
  if (text.compare(start, 2, kOutcomeMark) != 0) return false;
  std::string rest = text.substr(start + 2);
  std::size_t line = rest.find('\n');
  std::string status = rest.substr(0, line);
  std::string message = line == std::string::npos ? "" : rest.substr(line + 1);
  for (CheckStatus s : {CheckStatus::kPassed, CheckStatus::kFailed, CheckStatus::kSkipped})
    if (status == statusName(s)) {
      outcome = {s, message};
      return true;
    }
  return false;
}

std::string lastActivity(const std::string& text) {
  std::size_t end = text.size();
  while (end > 0) {
    // `end` is where the current line stops. For "@a\n@b\n" the empty tail is passed over, then
    // the line starting at 3 gives "b".
    std::size_t start = text.rfind('\n', end - 1);
    start = start == std::string::npos ? 0 : start + 1;
    if (text.compare(start, 1, "@") == 0 && end > start + 1)
      return ", while running " + text.substr(start + 1, end - start - 1);
    if (start == 0) break;
    end = start - 1;
  }
  return "";
}

}  // namespace modhost::validate
