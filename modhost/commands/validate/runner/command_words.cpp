#include "commands/validate/runner/command_words.h"

#include <cstdlib>

#include "process/windows_argument.h"

namespace modhost::validate {

namespace {

bool plain(const std::string& word, const char* alsoPlain) {
  if (word.empty()) return false;
  for (char c : word) {
    bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!letterOrDigit && std::string(alsoPlain).find(c) == std::string::npos) return false;
  }
  return true;
}

}  // namespace

std::string posixShellWord(const std::string& word) {
  if (plain(word, "_-./=,:+@%")) return word;
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string cmdWord(const std::string& word) { return process::windowsArgument(word, true); }

std::string commandWord(const std::string& word) {
#ifdef _WIN32
  const char* front = std::getenv("MODHOST_PROGRAM");
  if (front == nullptr || *front == 0) return cmdWord(word);
#endif
  return posixShellWord(word);
}

}  // namespace modhost::validate
