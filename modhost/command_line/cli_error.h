// The error that ends a modhost command with one of its exit codes.
#pragma once

#include <stdexcept>
#include <string>

#include "command_line/exit_codes.h"

namespace modhost::cli {

// Thrown by the commands and the parser; the dispatcher prints the message
// on standard error, after "modhost COMMAND: ", and exits with the code.
// Messages say what is wrong and how to put it right.
class CliError : public std::runtime_error {
 public:
  CliError(ExitCode code, const std::string& message) : std::runtime_error(message), code_(code) {}
  ExitCode code() const { return code_; }

 private:
  ExitCode code_;
};

inline CliError usageError(const std::string& message) { return CliError(kExitUsage, message); }
inline CliError loadError(const std::string& message) { return CliError(kExitLoad, message); }

}  // namespace modhost::cli
