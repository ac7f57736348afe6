// Every server on the object with the records the host hands it (info
// records, point lists, strings) against inaccessible memory: at their end,
// then at their start. A module that reads past one crashes the check's
// process, and the crash names the record, the item and the operation.
#include "commands/validate/checks/checks.h"
#include "commands/validate/kit/server_checks.h"
#include "records/handed_out.h"

namespace modhost::validate {

namespace {

CheckOutcome guardedRecords(CheckContext& context) {
  const std::uint64_t unguardedBefore = unguardedRooms();
  struct Pass {
    RecordGuard guard;
    const char* words;
  };
  for (const Pass& pass : {Pass{RecordGuard::kEnd, "every record guarded past its end"},
                           Pass{RecordGuard::kStart, "every record guarded before its start"}}) {
    context.setFault(pass.words);
    CheckOutcome outcome =
        forEachServer(context, [&](const ServerInfo& server) -> std::optional<CheckOutcome> {
          for (const Scenario& scenario : context.scenarios())
            context.run(server, scenario,
                        [&](HostSettings& settings) { settings.guard = pass.guard; });
          return std::nullopt;
        });
    context.setFault("");
    if (!outcome.ok()) return outcome;
  }
  // An object of more strings than the guard can hold at once.
  if (std::uint64_t missed = unguardedRooms() - unguardedBefore; missed > 0)
    return CheckOutcome::passed(std::to_string(missed) + " records went unguarded: more than the " +
                                std::to_string(kGuardedRoomsAtOnce) +
                                " the guard holds at once, or no address space left");
  return CheckOutcome::passed();
}

}  // namespace

void addGuardChecks(std::vector<Check>& checks) {
  checks.push_back({"guarded-records",
                    "every server on the object reads no info record, point list or string the "
                    "host hands it past its end or before its start (each placed against "
                    "inaccessible memory, one side per pass)",
                    2, guardedRecords});
}

}  // namespace modhost::validate
