// The "CommandSequence" local record: beginEdit and the Modeler command
// strings this host knows, "SEL_POINT CLEAR" and "SEL_POLYGON CLEAR".
#include <cstring>

#include "host/host_entry.h"

namespace modhost {

namespace {

constexpr int kCommandFailed = 1;

constexpr EntryPoint kEvaluateCall = entryOf(HostOp::kEvaluate, kCommandContextRecord);

int evaluate(void* hostData, const char* command) {
  auto args = [&] { return std::vector<std::string>{describeString(command)}; };
  return enterHost(kEvaluateCall, nullptr, kCommandFailed, args, [&](EnteredCall& call) {
    HostState* host = &call.host;
    auto refuse = [&] {
      call.result([] { return std::to_string(kCommandFailed); });
      return kCommandFailed;
    };
    if (hostData != host) {
      call.fault(std::string(call.point().op) + " given host data that is not the context's");
      return refuse();
    }
    if (host->openEdit != nullptr || command == nullptr) return refuse();
    Layer& layer = host->foreground();
    if (std::strcmp(command, "SEL_POINT CLEAR") == 0) {
      layer.selectAllPoints(false);
    } else if (std::strcmp(command, "SEL_POLYGON CLEAR") == 0) {
      layer.selectAllPolygons(false);
    } else {
      return refuse();
    }
    host->facts.noteCommand(command);
    call.result([] { return std::string("0"); });
    return 0;
  });
}

}  // namespace

// Stores the address of `state` as the host data that evaluate compares with, so the state must
// stay at that address.
void setUpCommandContext(HostState& state) {
  state.commandContext.hostData = &state;
  state.commandContext.beginEdit = beginEdit;
  state.commandContext.evaluate = evaluate;
  installTraps(state.commandContext);
}

}  // namespace modhost
