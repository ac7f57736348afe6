// Leaks: the module's heap is back where it was after every activation and
// after unload. Counted by the allocator shim when it is preloaded; in a
// sanitizer build LeakSanitizer looks instead.
#include "commands/validate/checks/checks.h"
#include "commands/validate/kit/allocator_shim.h"
#include "commands/validate/kit/server_checks.h"

#ifdef MODHOST_VALIDATE_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace modhost::validate {

namespace {

constexpr int kRounds = 3;

// Every server once on every scenario.
void runAll(CheckContext& context, const LoadedModule& module) {
  for (const ServerInfo& server : module.servers())
    for (const Scenario& scenario : context.scenarios()) context.run(server, scenario);
}

CheckOutcome countedLeaks(CheckContext& context, const AllocatorShim& shim) {
  std::string why;
  const LoadedModule* module = context.moduleWithImage(why);
  if (module == nullptr) return CheckOutcome::skipped(why);
  const ModuleLibrary& library = module->library();
  const std::int64_t atStart = shim.liveBlocks();
  ArmedShim armed(shim, library.imageStart(), library.imageEnd(), 0, false);
  // The first runs may leave blocks that the module keeps on purpose
  // between runs (arrays made ready for the next run); later runs must not
  // add to them.
  runAll(context, *module);
  const std::int64_t baseline = shim.liveBlocks();
  for (int round = 1; round <= kRounds; ++round) {
    for (const ServerInfo& server : module->servers()) {
      for (const Scenario& scenario : context.scenarios()) {
        context.run(server, scenario);
        std::int64_t live = shim.liveBlocks();
        if (live > baseline)
          return CheckOutcome::failed(
              "the module's heap back to " + std::to_string(baseline - atStart) +
                  " blocks after every activation",
              std::to_string(live - atStart) + " blocks live after " + where(server, scenario) +
                  " (round " + std::to_string(round + 1) + ")");
      }
    }
  }
  context.unloadModule();
  std::int64_t live = shim.liveBlocks();
  if (live > atStart)
    return CheckOutcome::failed("every block the module allocated freed when it is unloaded",
                                std::to_string(live - atStart) + " blocks still live");
  return CheckOutcome::passed();
}

CheckOutcome heapLeaks(CheckContext& context) {
  std::string why;
  if (const AllocatorShim* shim = AllocatorShim::find(why)) return countedLeaks(context, *shim);
#ifdef MODHOST_VALIDATE_LSAN
  std::string error;
  const LoadedModule* module = context.module(error);
  if (module == nullptr) return CheckOutcome::skipped("the module does not load: " + error);
  for (int round = 0; round <= kRounds; ++round) runAll(context, *module);
  context.unloadModule();
  if (__lsan_do_recoverable_leak_check() != 0)
    return CheckOutcome::failed("no leak after the activations and the unload",
                                "LeakSanitizer found leaks (its report is above)");
  return CheckOutcome::passed("by LeakSanitizer");
#else
  return CheckOutcome::skipped(why);
#endif
}

}  // namespace

void addLeakChecks(std::vector<Check>& checks) {
  checks.push_back({"heap-leaks",
                    "the module's heap is back where it was after every activation and after "
                    "unload",
                    4,
                    heapLeaks,
                    {},
                    true});
}

}  // namespace modhost::validate
