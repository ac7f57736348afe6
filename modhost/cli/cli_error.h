// Exit codes of modhost, and the error that ends a command with one.
#pragma once

#include <stdexcept>
#include <string>

namespace modhost::cli {

enum ExitCode : int {
  kExitOk = 0,           // the activation returned without a fault of the module
  kExitModuleFault = 1,  // the module faulted (a protocol fault or a trap)
  kExitUsage = 2,        // the command line is wrong
  kExitLoad = 3,         // the object or the module cannot be loaded
};

// Thrown by the commands; main prints the message on standard error, after
// "modhost: ", and exits with the code. Messages say what is wrong and how to
// put it right.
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
