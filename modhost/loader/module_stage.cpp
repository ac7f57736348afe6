/*
 * Passes each stage change straight on to one process-wide callback, which therefore runs before
 * the module code that the stage announces.
 */
#include "loader/module_stage.h"

namespace modhost {

namespace {
StageObserver theObserver = nullptr;
}

const char* stageName(ModuleStage stage) {
  switch (stage) {
    case ModuleStage::kLoading:
      return "loading";
    case ModuleStage::kStartup:
      return "start-up";
    case ModuleStage::kActivation:
      return "activation";
    case ModuleStage::kShutdown:
      return "shut-down";
  }
  // Reached only by a value outside the enumeration.
  return "?";
}

// Null switches the reports off again.
void observeModuleStages(StageObserver observer) { theObserver = observer; }

void enterModuleStage(ModuleStage stage, const std::string& what) {
  if (theObserver != nullptr) theObserver(stage, what);
}

}  // namespace modhost
