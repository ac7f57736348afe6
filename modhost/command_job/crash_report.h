// The lines that report how the module's process ended when it did not
// finish its command: a crash, a hang past the time limit, a stop, a flood.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "loader/module_stage.h"

namespace modhost::cli {

// What a command does with the module between its start-up and its
// shut-down, in the words of its crash report.
struct CommandStages {
  std::string work = "the activation";  // "after the activation"
  std::string lost = "the selection";   // "the selection is not reported"
  bool hostCalls = true;                // the module had a host, whose last call is named
};

struct CrashFacts {
  CommandStages command;
  std::optional<ModuleStage> stage;  // the last stage entered; none: before the module
  std::string what;                  // the stage's subject: the module's path, or the activation
  std::string how;                   // "was killed by signal 11 (Segmentation fault)"
  std::string lastCall;              // "" when the module made no host call
  std::uint64_t calls = 0;
  // "the module touched item 3 of PolygonInfo.points (3 items), past its
  // end, handed out by scanPolygons", or "" when no guarded record was hit.
  std::string guardHit;
};

// "modhost run: crash: ..." lines, each ending in a line break.
std::string crashReport(const CrashFacts& facts);
// The same as one JSON object (one line), for --json.
std::string crashJson(const CrashFacts& facts);
// 3 before the first activation, 1 from it on.
int crashExitCode(const CrashFacts& facts);

}  // namespace modhost::cli
