// "LWPanelServices": panels that carry menus. Drawing is not served yet.
#include "host/host_state.h"

namespace modhost {

namespace {

quorlex::PanelHandle createPanel(const char* title, quorlex::PanelServices* self) {
  HostState* host = HostState::active;
  if (host == nullptr) return nullptr;
  std::size_t call = host->calls.add("createPanel", {describeString(title)});
  if (self != &host->panelServices)
    host->fault("createPanel given a services record that is not \"LWPanelServices\"");
  auto panel = std::make_unique<PanelState>();
  panel->title = title != nullptr ? title : "";
  host->panels.push_back(std::move(panel));
  host->calls.setResult(call, "panel " + std::to_string(host->panels.size()));
  return host->panels.back().get();
}

void destroyPanel(quorlex::PanelHandle handle) {
  HostState* host = HostState::active;
  if (host == nullptr) return;
  host->calls.add("destroyPanel", {"panel"});
  for (const auto& panel : host->panels) {
    if (panel.get() != handle) continue;
    if (panel->destroyed) host->fault("destroyPanel called twice for panel \"" + panel->title + "\"");
    panel->destroyed = true;
    return;
  }
  host->fault("destroyPanel called with a handle that is no panel of this host");
}

}  // namespace

void setUpPanels(HostState& state) {
  state.panelServices.createPanel = createPanel;
  state.panelServices.destroyPanel = destroyPanel;
  installTraps(state.drawOps);
  state.panelServices.drawOps = &state.drawOps;
  installTraps(state.panelServices);
}

}  // namespace modhost
