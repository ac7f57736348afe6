// The lines that report a module's crash during `modhost run`.
#pragma once

#include <cstdint>
#include <string>

namespace modhost::cli {

struct CrashFacts {
  std::string how;         // "was killed by signal 11 (Segmentation fault)"
  std::string activation;  // "KZ-R_X (CommandSequence, version 3, context)"
  std::string lastCall;    // "" when the module made no host call
  std::uint64_t calls = 0;
};

// "modhost: crash: ..." lines, each ending in a line break.
std::string crashReport(const CrashFacts& facts);

}  // namespace modhost::cli
