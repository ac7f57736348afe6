// The options of `modhost validate`, read from its parsed line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "command_line/command_line.h"

namespace modhost::validate {

// AddressSanitizer reserves terabytes of address space, so a sanitizer
// build limits no check's memory unless told to.
#ifdef MODHOST_VALIDATE_LSAN
inline constexpr std::uint64_t kDefaultMemoryMb = 0;
#else
inline constexpr std::uint64_t kDefaultMemoryMb = 4096;
#endif

struct ValidateOptions {
  std::string modulePath;
  std::optional<std::string> objectPath;  // none: the built-in object
  int level = 0;
  std::vector<std::string> only;  // check ids; empty: all up to the level
  bool inProcess = false;
  std::uint32_t seed = 1;
  std::optional<std::uint64_t> sweepPoints;  // per fault sweep; none: --exhaustive
  bool json = false;
  int timeoutSeconds = 0;         // per check, in its own process; 0: none but the run's
  int runTimeoutSeconds = 0;      // the whole run
  std::uint64_t memoryMb = 0;     // per check's process; 0: no limit
  int loadingSeconds = 0;         // per loading of the module in a check's process; 0: none
  int jobs = 0;                   // checks at once; 0: one per processor
  std::vector<std::string> skip;  // check ids left out
  std::optional<std::string> junitPath;
  bool listChecks = false;
  // Internal: run one check as a job's child, reporting on its channel.
  std::optional<std::string> childCheck;
  std::uint64_t shareIndex = 0, shareCount = 1;  // --share I/N: that share of its sweeps
};

// The options of the line, as the parser converted them (with the table's
// defaults); throws a usage error for a check id that names no check.
ValidateOptions readValidateOptions(const cli::CommandLine& line);

}  // namespace modhost::validate
