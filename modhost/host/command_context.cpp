// The "CommandSequence" local record: beginEdit and the Modeler command
// strings this host knows, "SEL_POINT CLEAR" and "SEL_POLYGON CLEAR".
#include <cstring>

#include "host/host_state.h"

namespace modhost {

namespace {

constexpr int kCommandFailed = 1;

int evaluate(void* hostData, const char* command) {
  HostState* host = HostState::active;
  if (host == nullptr) return outsideActivation("evaluate", kCommandContextRecord), kCommandFailed;
  host->facts.count(HostOp::kEvaluate);
  std::size_t call = host->calls.record(
      "evaluate", [&] { return std::vector<std::string>{describeString(command)}; });
  auto refuse = [&] {
    host->calls.setResultWith(call, [] { return std::to_string(kCommandFailed); });
    return kCommandFailed;
  };
  if (hostData != host) {
    host->fault("evaluate", kCommandContextRecord,
                "evaluate given host data that is not the context's");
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
  host->calls.setResultWith(call, [] { return std::string("0"); });
  return 0;
}

}  // namespace

void setUpCommandContext(HostState& state) {
  state.commandContext.hostData = &state;
  state.commandContext.beginEdit = beginEdit;
  state.commandContext.evaluate = evaluate;
  installTraps(state.commandContext);
}

}  // namespace modhost
