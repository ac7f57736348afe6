// The allocation sweep: for n = 1, 2, ... until a run makes fewer than n
// allocations, the module's n-th allocation during the activation fails,
// once and from then on. Every run must complete with the protocol intact,
// no leak, and no half-built result.
#include <algorithm>
#include <map>
#include <set>

#include "commands/validate/checks/checks.h"
#include "commands/validate/kit/allocator_shim.h"
#include "commands/validate/kit/fault_sweeps.h"
#include "commands/validate/kit/object_compare.h"
#include "commands/validate/kit/server_checks.h"

namespace modhost::validate {

namespace {

struct Sweep {
  CheckContext& context;
  const AllocatorShim& shim;
  std::uintptr_t start, end;

  ServerRun run(const ServerInfo& server, const Scenario& scenario, bool firstItem, std::uint64_t n,
                bool persistent, std::uint64_t& made, int choice = -2) {
    context.setFault(n == 0 ? ""
                            : "allocation " + std::to_string(n) +
                                  (persistent ? " and every later one" : "") + " failing");
    ArmedShim armed(shim, start, end, n, persistent);
    ServerRun outcome = context.run(server, scenario, [&](HostSettings& settings) {
      settings.menuPrompt = [firstItem, choice](const MenuShown& menu) {
        if (choice != -2) return choice;
        return firstItem ? 0 : int(menu.items.size()) - 1;
      };
    });
    made = shim.count();
    context.setFault("");
    return outcome;
  }
};

// The menu of a run short of memory may lose sets (and so find the others
// in another order), never invent or repeat the names it shows.
std::optional<CheckOutcome> menuHalfBuilt(const ServerRun& run, const ServerRun& full,
                                          const std::string& at) {
  if (run.activation.menus.empty()) return std::nullopt;
  const std::vector<std::string>& items = run.activation.menus.front().items;
  if (full.activation.menus.empty())
    return CheckOutcome::failed(at + " to show no menu, as a complete run shows none",
                                "a menu of " + std::to_string(items.size()) + " items");
  const std::vector<std::string>& all = full.activation.menus.front().items;
  if (items.empty() || items.back() != all.back())
    return CheckOutcome::failed(at + " to end its menu with \"" + all.back() + "\"",
                                items.empty() ? "an empty menu" : "\"" + items.back() + "\"");
  std::set<std::string> seen;
  for (std::size_t i = 0; i + 1 < items.size(); ++i) {
    if (std::find(all.begin(), all.end() - 1, items[i]) == all.end() - 1)
      return CheckOutcome::failed(at + " to list only items that a complete run lists",
                                  "item " + std::to_string(i) + " is \"" + items[i] + "\"");
    if (!seen.insert(items[i]).second)
      return CheckOutcome::failed(at + " to list every item once",
                                  "\"" + items[i] + "\" is listed twice");
  }
  return std::nullopt;
}

std::optional<CheckOutcome> sweepServer(Sweep& sweep, const ServerInfo& server,
                                        const Scenario& scenario, bool firstItem) {
  std::uint64_t made = 0;
  // Warm-up and reference: a complete run.
  ServerRun full = sweep.run(server, scenario, false, 0, false, made);
  const std::int64_t baseline = sweep.shim.liveBlocks();
  if (auto changed = geometryChanged(full, where(server, scenario))) return changed;
  // The selection the complete run left: what a run short of memory may
  // have done part of. With the menu answered with its first item, the
  // reference is a complete run answered with the item a run's own menu
  // shows first, made when a position first needs it: a share of the check
  // runs only the few it meets, and the plan pass none.
  const Selection fullSelection = Selection::of(full.after());
  full.releaseObjects();
  if (firstItem && full.activation.menus.empty()) return std::nullopt;  // the other pass covers it
  std::map<std::string, Selection> byItem;
  auto itemReference = [&](const std::string& item,
                           const Selection*& reference) -> std::optional<CheckOutcome> {
    auto found = byItem.find(item);
    if (found == byItem.end()) {
      const std::vector<std::string>& items = full.activation.menus.front().items;
      const auto at = std::find(items.begin(), items.end() - 1, item);
      std::uint64_t ignored = 0;
      ServerRun answered =
          sweep.run(server, scenario, false, 0, false, ignored, int(at - items.begin()));
      if (auto changed = geometryChanged(answered, where(server, scenario))) return changed;
      found = byItem.emplace(item, Selection::of(answered.after())).first;
    }
    reference = &found->second;
    return std::nullopt;
  };
  const std::uint64_t allocations = made;
  for (bool persistent : {false, true}) {
    std::uint64_t kind = (persistent ? 4 : 3) + (firstItem ? 2 : 0);
    auto outcome = sweepPositions(
        sweep.context, 1, allocations, saltOf(server, scenario, kind),
        [&](std::uint64_t n) -> std::optional<CheckOutcome> {
          ServerRun run = sweep.run(server, scenario, firstItem, n, persistent, made);
          if (made < n) return std::nullopt;  // this run did not reach it
          std::string at = where(server, scenario) + " with allocation " + std::to_string(n) +
                           (persistent ? " and every later one" : "") + " failing" +
                           (full.activation.menus.empty() ? ""
                            : firstItem                   ? ", menu answered with its first item"
                                                          : ", menu answered with its last item");
          if (auto broken = protocolBroken(run, at)) return broken;
          if (run.activation.result != full.activation.result)
            return CheckOutcome::failed(at + " to return " +
                                            std::to_string(full.activation.result) +
                                            " as a complete run does",
                                        "result " + std::to_string(run.activation.result));
          if (auto changed = geometryChanged(run, at)) return changed;
          std::int64_t live = sweep.shim.liveBlocks();
          if (live > baseline)
            return CheckOutcome::failed(at + " to leak nothing",
                                        std::to_string(live - baseline) + " more blocks live");
          if (auto halfBuilt = menuHalfBuilt(run, full, at)) return halfBuilt;
          const Selection* reference = &fullSelection;
          if (firstItem && !run.activation.menus.empty() &&
              run.activation.menus[0].items.size() > 1)
            if (auto changed = itemReference(run.activation.menus[0].items[0], reference))
              return changed;
          if (std::string outside = outsideOf(run.before(), *reference, run.after());
              !outside.empty())
            return CheckOutcome::failed(at + " to do part of a complete run's work at most "
                                             "(no half-built result)",
                                        outside);
          return std::nullopt;
        });
    if (outcome) return outcome;
  }
  return std::nullopt;
}

CheckOutcome allocationSweep(CheckContext& context) {
  std::string why;
  const AllocatorShim* shim = AllocatorShim::find(why);
  if (shim == nullptr) return CheckOutcome::skipped(why);
  const LoadedModule* module = context.moduleWithImage(why);
  if (module == nullptr) return CheckOutcome::skipped(why);
  const ModuleLibrary& library = module->library();
  Sweep sweep{context, *shim, library.imageStart(), library.imageEnd()};
  return forEachServer(context, [&](const ServerInfo& server) -> std::optional<CheckOutcome> {
    for (const Scenario& scenario : context.scenarios())
      for (bool firstItem : {false, true})
        if (auto outcome = sweepServer(sweep, server, scenario, firstItem)) return outcome;
    return std::nullopt;
  });
}

}  // namespace

void addAllocationChecks(std::vector<Check>& checks) {
  checks.push_back({"allocation-sweep",
                    "with the module's n-th allocation failing (once, and from then on), every "
                    "run completes without a crash, a leak or a half-built result",
                    4,
                    allocationSweep,
                    {"edit-protocol", "heap-leaks"},
                    true,
                    true});
}

}  // namespace modhost::validate
