#include "console/message_prefix.h"

namespace modhost::cli {

namespace {

std::string& prefix() {
  static std::string text = "modhost: ";
  return text;
}

}  // namespace

void setMessageCommand(const std::string& command) { prefix() = "modhost " + command + ": "; }

const char* messagePrefix() { return prefix().c_str(); }

}  // namespace modhost::cli
