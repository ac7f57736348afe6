#include "commands/validate/kit/server_checks.h"

#include "commands/validate/kit/object_compare.h"

namespace modhost::validate {

CheckOutcome forEachServer(
    CheckContext& context,
    const std::function<std::optional<CheckOutcome>(const ServerInfo&)>& each,
    const std::string& note) {
  std::string error;
  const LoadedModule* module = context.module(error);
  if (module == nullptr) return CheckOutcome::skipped("the module does not load: " + error);
  for (const ServerInfo& server : module->servers())
    if (std::optional<CheckOutcome> outcome = each(server)) return *outcome;
  return CheckOutcome::passed(note);
}

std::optional<CheckOutcome> protocolBroken(const ServerRun& run, const std::string& where) {
  if (run.facts().faulted())
    return CheckOutcome::failed("the host protocol kept by " + where,
                                "the host recorded: " + run.faultSummary());
  std::uint64_t begun = run.count(HostOp::kBeginEdit);
  if (begun > 1)
    return CheckOutcome::failed("at most one edit begun by " + where,
                                std::to_string(begun) + " edits: " + run.callSummary());
  std::size_t ended = run.facts().editErrors.size();
  std::uint64_t opened = run.facts().editsBegun;
  if (ended != opened)
    return CheckOutcome::failed(
        "every edit that " + where + " began ended exactly once",
        std::to_string(opened) + " begun, " + std::to_string(ended) + " ended");
  return std::nullopt;
}

std::optional<CheckOutcome> geometryChanged(const ServerRun& run, const std::string& where) {
  std::string difference = geometryDifference(run.before(), run.after());
  if (difference.empty()) return std::nullopt;
  return CheckOutcome::failed(where + " to change nothing but selection states", difference);
}

}  // namespace modhost::validate
