// "LWPanelServices": the headless panel service, its calls written to the
// host's call log and its protocol faults to the activation's faults.
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "host/host_state.h"

namespace modhost {

namespace {

std::string panelName(int number) {
  return number != 0 ? "panel " + std::to_string(number) : "not a panel";
}

// "putPixelRGB(panel 1, 90, 115, 160, 3, 3)", "measureText(panel 1,
// \"Quorlex\") -> 51", "createPanel(\"About Quorlex\") -> panel 1".
HostCall describe(const PanelCall& call) {
  HostCall out;
  out.op = call.operation;
  if (call.operation == "createPanel") {
    out.args.push_back(describeString(call.text.c_str()));
    out.result = call.panel != 0 ? panelName(call.panel) : "null";
    return out;
  }
  if (call.operation == "getDisplayInfo") {
    out.result = std::to_string(call.args.at(0)) + " x " + std::to_string(call.args.at(1)) +
                 ", line height " + std::to_string(call.args.at(2));
    return out;
  }
  out.args.push_back(panelName(call.panel));
  for (std::int64_t value : call.args) out.args.push_back(std::to_string(value));
  if (call.operation == "measureText" || call.operation == "printText") {
    out.args.insert(out.args.begin() + 1, describeString(call.text.c_str()));
  }
  if (call.operation == "measureText" || call.operation == "getPanelAttribute" ||
      call.operation == "openPanel") {
    out.result = std::to_string(call.result);
  }
  return out;
}

// Notes a panel as it stands when it opens, for the activation's outcome.
void notePanelOpened(HostState& state, int number) {
  for (const auto& panel : state.panels.panels()) {
    if (panel->number != number) continue;
    const PanelSettings& settings = state.panels.settings();
    state.panelsOpened.push_back({panel->title, panel->x, panel->y,
                                  panel->width + settings.extraWidth,
                                  panel->height + settings.extraHeight});
  }
}

// The operation a panel fault names ("createPanel: null title"); faults found
// when the activation returns name none.
std::string operationOf(const std::string& message) {
  std::size_t colon = message.find(": ");
  if (colon == std::string::npos || colon == 0) return "return";
  for (std::size_t i = 0; i < colon; ++i)
    if (!std::isalnum(static_cast<unsigned char>(message[i]))) return "return";
  return message.substr(0, colon);
}

void strayPanelCall(const char* operation, std::uint64_t madeBy) {
  outsideActivation(operation, kPanelRecord, madeBy);
}

}  // namespace

void setUpPanels(HostState& state) {
  PanelService::setStrayCallSink(strayPanelCall);
  installTraps(*state.panels.drawOpsRecord());
  installTraps(*state.panels.record());
  state.panels.setCallSink([&state](const PanelCall& call) {
    if (call.operation == "openPanel" && call.result != 0) notePanelOpened(state, call.panel);
    if (!state.calls.enabled()) return;
    HostCall host = describe(call);
    state.calls.add(std::move(host.op), std::move(host.args), std::move(host.result));
  });
  state.panels.setFaultSink([&state](const std::string& message, std::uint64_t madeBy) {
    state.fault(operationOf(message).c_str(), kPanelRecord, message, madeBy);
  });
}

}  // namespace modhost
