/*
 * Returns a word untouched when it can stand bare, else wraps it in quotes in one pass that holds
 * back each run of backslashes until the character after it shows how many to write.
 */
#include "process/windows_argument.h"

namespace modhost::process {

namespace {

bool plainForCmd(const std::string& word) {
  for (char c : word) {
    bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!letterOrDigit && std::string("_-./:\\+@").find(c) == std::string::npos) return false;
  }
  return true;
}

}  // namespace

std::string windowsArgument(const std::string& arg, bool forCmd) {
  const bool plain = !arg.empty() && (forCmd ? plainForCmd(arg)
                                             : arg.find_first_of(" \t\n\v\"") == std::string::npos);
  if (plain) return arg;
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  // A run at the end meets the closing quote: one backslash becomes two, so that quote still ends
  // the argument.
  quoted.append(backslashes * 2, '\\');
  return quoted + "\"";
}

}  // namespace modhost::process
