// The stage a module is in, as the loader and the commands pass through
// them: what a crash report names, and what decides its exit code (3 before
// any activation, 1 from the first activation on).
#pragma once

#include <string>

namespace modhost {

enum class ModuleStage {
  kLoading,     // the system loader opens the file; the descriptor and server table are read
  kStartup,     // the module's start-up runs
  kActivation,  // a server's activation runs
  kShutdown,    // the module's shut-down runs, and the library is unloaded
};

// "loading", "start-up", "activation", "shut-down".
const char* stageName(ModuleStage stage);

// Told of every stage entered, with what it concerns (the module's path,
// the server); none by default. One for the whole process.
using StageObserver = void (*)(ModuleStage stage, const std::string& what);
void observeModuleStages(StageObserver observer);
void enterModuleStage(ModuleStage stage, const std::string& what);

}  // namespace modhost
