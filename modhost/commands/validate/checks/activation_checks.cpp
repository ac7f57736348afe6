// The opening steps of every activation: the version test, the null local
// record and an edit-begin that yields no edit.
#include <set>

#include "commands/validate/checks/checks.h"
#include "commands/validate/kit/object_compare.h"
#include "commands/validate/kit/server_checks.h"

namespace modhost::validate {

namespace {

std::string unchanged(const ServerRun& run) {
  std::string difference = geometryDifference(run.before(), run.after());
  return difference.empty() ? selectionDifference(run.before(), run.after()) : difference;
}

CheckOutcome wrongVersion(CheckContext& context) {
  const Scenario& scenario = context.scenarios().front();
  return forEachServer(context, [&](const ServerInfo& server) -> std::optional<CheckOutcome> {
    int right = server.classVersion();
    if (right == 0) return std::nullopt;  // unknown class: server-table reports it
    std::set<int> versions{0, 1, 2, 3, 4, 5, -1, right - 1, right + 1, 1000000};
    versions.erase(right);
    for (int version : versions) {
      ServerRun run = context.run(server, scenario, {}, {version, LocalRecord::kForClass});
      std::string at = server.name + " activated with version " + std::to_string(version) +
                       " (its class takes " + std::to_string(right) + ")";
      if (run.activation.result != quorlex::kActivateBadVersion || run.hostCalls() != 0)
        return CheckOutcome::failed(
            at + " to return 1 with no host call",
            "result " + std::to_string(run.activation.result) + ", " + run.callSummary());
      if (std::string difference = unchanged(run); !difference.empty())
        return CheckOutcome::failed(at + " to leave the object untouched", difference);
    }
    return std::nullopt;
  });
}

CheckOutcome nullLocal(CheckContext& context) {
  const Scenario& scenario = context.scenarios().front();
  return forEachServer(context, [&](const ServerInfo& server) -> std::optional<CheckOutcome> {
    ServerRun run = context.run(server, scenario, {}, {std::nullopt, LocalRecord::kNull});
    std::string at = server.name + " activated with a null local record";
    if (run.activation.result == quorlex::kActivateNoLocal) {
      if (run.hostCalls() != 0)
        return CheckOutcome::failed(at + " to return 3 with no host call", run.callSummary());
      if (std::string difference = unchanged(run); !difference.empty())
        return CheckOutcome::failed(at + " to leave the object untouched", difference);
      return std::nullopt;
    }
    // A server that reads no local record runs as usual.
    if (run.activation.result == quorlex::kActivateOk && !run.facts().faulted() && !run.beganEdit())
      return std::nullopt;
    return CheckOutcome::failed(at + " to return 3 with no host call (or, reading no local "
                                     "record, to run as usual)",
                                "result " + std::to_string(run.activation.result) + ", " +
                                    run.callSummary() + "; faults: " + run.faultSummary());
  });
}

CheckOutcome noEdit(CheckContext& context) {
  return forEachServer(context, [&](const ServerInfo& server) -> std::optional<CheckOutcome> {
    for (const Scenario& scenario : context.scenarios()) {
      ServerRun run = context.run(server, scenario,
                                  [](HostSettings& settings) { settings.faults.noEdit = true; });
      std::string at = where(server, scenario) + ", its edit-begin yielding no edit,";
      if (!run.beganEdit()) {
        if (auto broken = protocolBroken(run, server.name)) return broken;
        continue;  // a server that edits nothing
      }
      if (run.activation.result != quorlex::kActivateNoLocal)
        return CheckOutcome::failed(at + " to return 3",
                                    "result " + std::to_string(run.activation.result));
      if (run.facts().faulted())
        return CheckOutcome::failed(at + " to leave nothing open and call nothing more",
                                    run.faultSummary());
      if (run.count(HostOp::kBeginEdit) != 1)
        return CheckOutcome::failed(at + " to try one edit", run.callSummary());
      if (auto changed = geometryChanged(run, server.name)) return changed;
      if (std::string difference = selectionDifference(run.before(), run.facts().commandsRun,
                                                       run.foregroundLayer, run.after());
          !difference.empty())
        return CheckOutcome::failed(at + " to leave the selection as its command strings left it",
                                    difference);
    }
    return std::nullopt;
  });
}

}  // namespace

void addActivationChecks(std::vector<Check>& checks) {
  checks.push_back({"wrong-version",
                    "every server given a version its class does not take returns 1 and calls "
                    "nothing",
                    1, wrongVersion});
  checks.push_back({"null-local",
                    "every server given a null local record returns 3 and calls nothing (or "
                    "runs, if it reads none)",
                    1, nullLocal});
  checks.push_back({"no-edit",
                    "every server whose edit-begin yields no edit returns 3 and leaves nothing "
                    "open",
                    1, noEdit});
}

}  // namespace modhost::validate
