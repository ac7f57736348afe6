// Every server on the object: the edit protocol, nothing but selection
// states changed, and a failed command leaving the selection as it was.
#include "commands/validate/checks/checks.h"
#include "commands/validate/kit/fault_sweeps.h"
#include "commands/validate/kit/object_compare.h"
#include "commands/validate/kit/server_checks.h"

namespace modhost::validate {

namespace {

CheckOutcome editProtocol(CheckContext& context) {
  return forEachServer(context, [&](const ServerInfo& server) -> std::optional<CheckOutcome> {
    for (const Scenario& scenario : context.scenarios()) {
      ServerRun run = context.run(server, scenario);
      if (auto broken = protocolBroken(run, where(server, scenario))) return broken;
      if (run.activation.result != quorlex::kActivateOk)
        return CheckOutcome::failed(
            where(server, scenario) + " to return 0",
            "result " + std::to_string(run.activation.result) + ", " + run.callSummary());
    }
    return std::nullopt;
  });
}

CheckOutcome objectUnchanged(CheckContext& context) {
  return forEachServer(context, [&](const ServerInfo& server) -> std::optional<CheckOutcome> {
    for (const Scenario& scenario : context.scenarios()) {
      ServerRun run = context.run(server, scenario);
      if (auto changed = geometryChanged(run, where(server, scenario))) return changed;
    }
    return std::nullopt;
  });
}

// A command fails when a scan of its edit reports an error, or when it ends
// its edit with one: whatever it did to the selection must then be gone, but
// for its command strings.
std::optional<CheckOutcome> selectionKept(const ServerRun& run, const std::string& at) {
  bool failed = run.scanFailed();
  for (int error : run.facts().editErrors) failed = failed || error != 0;
  if (!failed) return std::nullopt;
  std::string difference =
      selectionDifference(run.before(), run.facts().commandsRun, run.foregroundLayer, run.after());
  if (difference.empty()) return std::nullopt;
  std::string errors;
  for (int error : run.facts().editErrors)
    errors += (errors.empty() ? "" : ", ") + std::to_string(error);
  return CheckOutcome::failed(
      at + ", a failed command, to leave the selection as it was",
      difference + " (done was given " + (errors.empty() ? "nothing" : errors) + ")");
}

CheckOutcome failedCommandKeepsSelection(CheckContext& context) {
  return forEachServer(context, [&](const ServerInfo& server) -> std::optional<CheckOutcome> {
    for (const Scenario& scenario : context.scenarios()) {
      auto step = [&](const ServerRun& run, const std::string& fault) {
        return selectionKept(run, where(server, scenario) + " with " + fault);
      };
      for (HostFault fault : kHostFaults)
        if (auto outcome = sweepHostFault(context, fault, server, scenario, step)) return outcome;
    }
    return std::nullopt;
  });
}

// A record used in another activation, or after every activation returned
// (from the module's shut-down), is found by the host; this check also
// shuts the module down to see the latter.
std::optional<CheckOutcome> usedOutOfItsActivation(const HostFacts& facts, const std::string& at) {
  for (const ProtocolEvent& event : facts.events)
    if (event.phase == Phase::kOtherActivation || event.phase == Phase::kOutsideActivation)
      return CheckOutcome::failed(
          "every host record used only inside the activation that "
          "handed it out, by " +
              at,
          event.message);
  return std::nullopt;
}

CheckOutcome recordsInTheirActivation(CheckContext& context) {
  takeStrayFacts();  // whatever came before this check is not its business
  CheckOutcome outcome =
      forEachServer(context, [&](const ServerInfo& server) -> std::optional<CheckOutcome> {
        for (const Scenario& scenario : context.scenarios()) {
          ServerRun run = context.run(server, scenario);
          if (auto used = usedOutOfItsActivation(run.facts(), where(server, scenario))) return used;
        }
        return std::nullopt;
      });
  if (!outcome.ok()) return outcome;
  context.unloadModule();
  HostFacts strays = takeStrayFacts();
  if (auto used = usedOutOfItsActivation(strays, "the module after its activations returned"))
    return *used;
  return outcome;
}

}  // namespace

void addProtocolChecks(std::vector<Check>& checks) {
  checks.push_back({"edit-protocol",
                    "every server on the object begins and ends one edit, calls nothing outside "
                    "it, destroys its menus and panels, and returns 0",
                    2, editProtocol});
  checks.push_back({"object-unchanged",
                    "every server changes nothing but selection states (positions, polygons, "
                    "tags and maps compared)",
                    2, objectUnchanged});
  checks.push_back({"failed-command-keeps-selection",
                    "a failed command (a scan or its done given an error) leaves the selection "
                    "as it was, but for its command strings",
                    2,
                    failedCommandKeepsSelection,
                    {"edit-protocol"},
                    false,
                    true});
  checks.push_back({"records-in-their-activation",
                    "no host record (edit, menu, panel, global) is used outside the activation "
                    "that handed it out, in a later one or from shut-down",
                    2,
                    recordsInTheirActivation,
                    {"edit-protocol"}});
}

}  // namespace modhost::validate
