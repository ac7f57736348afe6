// The command line of `modhost validate`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace modhost::validate {

struct ValidateOptions {
  std::string modulePath;
  std::optional<std::string> objectPath;  // none: the built-in object
  int level = 0;                          // 0: the highest
  std::vector<std::string> only;          // check ids; empty: all up to the level
  bool inProcess = false;
  std::uint32_t seed = 1;
  std::optional<std::uint64_t> sweepPoints = 256;  // per fault sweep; none: --exhaustive
  bool json = false;
  int timeoutSeconds = 300;  // per check, in its own process
  bool help = false;
  bool listChecks = false;
  // Internal: run one check and write its outcome to a file descriptor.
  std::optional<std::string> childCheck;
  int reportFd = -1;
};

// Parses the arguments after "validate". Returns "" or the usage error.
std::string parseValidateOptions(const std::vector<std::string>& args, ValidateOptions& options);

}  // namespace modhost::validate
