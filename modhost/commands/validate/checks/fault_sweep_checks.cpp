// Host faults: every scan position and every select call failing in turn,
// each global lookup yielding nothing, every menu answer. Each run must end
// with the protocol intact, nothing but selections changed, and no crash.
#include <set>

#include "commands/validate/checks/checks.h"
#include "commands/validate/kit/fault_sweeps.h"
#include "commands/validate/kit/server_checks.h"

namespace modhost::validate {

namespace {

// What every faulted run must still show. `results` are the acceptable
// activation results.
std::optional<CheckOutcome> stillSound(const ServerRun& run, const std::string& at,
                                       const std::set<int>& results = {quorlex::kActivateOk}) {
  if (auto broken = protocolBroken(run, at)) return broken;
  if (results.count(run.activation.result) == 0) {
    std::string expected;
    for (int result : results)
      expected += (expected.empty() ? "" : " or ") + std::to_string(result);
    return CheckOutcome::failed(at + " to return " + expected,
                                "result " + std::to_string(run.activation.result));
  }
  return geometryChanged(run, at);
}

// Every server, on every scenario, with `fault` swept.
CheckOutcome hostFaultSweep(CheckContext& context, HostFault fault) {
  return forEachServer(context, [&](const ServerInfo& server) -> std::optional<CheckOutcome> {
    for (const Scenario& scenario : context.scenarios())
      if (auto outcome = sweepHostFault(
              context, fault, server, scenario, [&](const ServerRun& run, const std::string& at) {
                return stillSound(run, where(server, scenario) + " with " + at);
              }))
        return outcome;
    return std::nullopt;
  });
}

CheckOutcome scanFaultSweep(CheckContext& context) {
  return hostFaultSweep(context, HostFault::kScanElement);
}

CheckOutcome selectFaultSweep(CheckContext& context) {
  return hostFaultSweep(context, HostFault::kSelectCall);
}

CheckOutcome missingGlobals(CheckContext& context) {
  std::size_t tried = 0;
  CheckOutcome outcome =
      forEachServer(context, [&](const ServerInfo& server) -> std::optional<CheckOutcome> {
        for (const Scenario& scenario : context.scenarios()) {
          ServerRun plain = context.run(server, scenario);
          plain.releaseObjects();
          for (const std::string& name : plain.facts().globalsAsked) {
            ++tried;
            ServerRun run = context.run(server, scenario, [&](HostSettings& settings) {
              settings.faults.missingGlobals = {name};
            });
            // What a server does without a service is its own choice; it
            // must not break the protocol or give an unknown result.
            if (auto broken = stillSound(
                    run, where(server, scenario) + " with the global \"" + name + "\" missing",
                    {quorlex::kActivateOk, quorlex::kActivateNoLocal}))
              return broken;
          }
        }
        return std::nullopt;
      });
  if (outcome.ok() && tried == 0) return CheckOutcome::passed("no server looks up a global");
  return outcome;
}

CheckOutcome menuAnswers(CheckContext& context) {
  std::size_t menus = 0;
  CheckOutcome outcome =
      forEachServer(context, [&](const ServerInfo& server) -> std::optional<CheckOutcome> {
        for (const Scenario& scenario : context.scenarios()) {
          ServerRun plain = context.run(server, scenario);
          plain.releaseObjects();
          if (plain.activation.menus.empty()) continue;
          ++menus;
          int items = int(plain.activation.menus.front().items.size());
          std::set<int> answers{-1, -2, items, items + 1, 1 << 30, -(1 << 30)};
          for (int item = 0; item < items; ++item) answers.insert(item);
          for (int answer : answers) {
            ServerRun run = context.run(server, scenario, [answer](HostSettings& settings) {
              settings.menuPrompt = [answer](const MenuShown&) { return answer; };
            });
            if (auto broken = stillSound(run, where(server, scenario) + " with its menu answered " +
                                                  std::to_string(answer) + " (of " +
                                                  std::to_string(items) + " items)"))
              return broken;
          }
        }
        return std::nullopt;
      });
  if (outcome.ok() && menus == 0)
    return CheckOutcome::skipped("no server shows a menu on the object");
  return outcome;
}

}  // namespace

void addFaultSweepChecks(std::vector<Check>& checks) {
  checks.push_back({"scan-fault-sweep",
                    "with the k-th scan element failing, for every k a run reaches, every server "
                    "keeps the protocol",
                    3,
                    scanFaultSweep,
                    {"edit-protocol"},
                    false,
                    true});
  checks.push_back({"select-fault-sweep",
                    "with the n-th select call failing, for every n a run reaches, every server "
                    "keeps the protocol",
                    3,
                    selectFaultSweep,
                    {"edit-protocol"},
                    false,
                    true});
  checks.push_back({"missing-globals",
                    "with each global the server looks up yielding nothing in turn, every server "
                    "keeps the protocol",
                    3,
                    missingGlobals,
                    {"edit-protocol"}});
  checks.push_back({"menu-answers",
                    "every menu answer (none, each item, out of range) keeps the protocol",
                    3,
                    menuAnswers,
                    {"edit-protocol"}});
}

}  // namespace modhost::validate
