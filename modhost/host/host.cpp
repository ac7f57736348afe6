#include "host/host.h"

#include <utility>

#include "host/host_state.h"

namespace modhost {

HostState* HostState::active = nullptr;

HostState::HostState(Object& target) : object(target) {
  setUpCommandContext(*this);
  setUpSceneObjects(*this);
  setUpContextMenus(*this);
  setUpPanels(*this);
}

Layer& HostState::foreground() { return object.layers.at(settings.foregroundLayer); }

const LayerIds& HostState::idsOf(std::size_t layer) {
  if (layerIds.size() <= layer) layerIds.resize(layer + 1);
  if (!layerIds[layer]) {
    auto ids = std::make_unique<LayerIds>();
    const Layer& source = object.layers.at(layer);
    ids->firstPoint.reserve(source.polygons.size());
    for (const Polygon& polygon : source.polygons) {
      ids->firstPoint.push_back(ids->pointIds.size());
      for (std::uint32_t point : polygon.points) ids->pointIds.push_back(Ids::point(point));
    }
    layerIds[layer] = std::move(ids);
  }
  return *layerIds[layer];
}

void HostState::fault(std::string message) {
  calls.add("fault", {message});
  faults.push_back(std::move(message));
}

void HostState::resetActivation() {
  faults.clear();
  menusShown.clear();
  panelsOpened.clear();
  editErrors.clear();
  edits.clear();
  openEdit = nullptr;
  scanElements = 0;
  selectCalls = 0;
  menus.clear();
  panels.reset();
  vertexMapIndex.reset();
}

void HostState::finishActivation() {
  if (openEdit != nullptr) {
    fault("the activation returned with edit " + std::to_string(openEdit->number) +
          " still open (done was never called); its changes were discarded");
    openEdit->open = false;
    openEdit = nullptr;
  }
  for (std::size_t i = 0; i < menus.size(); ++i)
    if (!menus[i]->destroyed)
      fault("menu " + std::to_string(i + 1) + " was never destroyed (destroyMenu)");
  panels.checkAllDestroyed();
}

Host::Host(Object& object) : state_(std::make_unique<HostState>(object)) {}
Host::~Host() = default;

HostSettings& Host::settings() { return state_->settings; }
Object& Host::object() { return state_->object; }
Layer& Host::foregroundLayer() { return state_->foreground(); }
CallLog& Host::calls() { return state_->calls; }
PanelService& Host::panels() { return state_->panels; }
void Host::clearCalls() { state_->calls.clear(); }

Activation Host::activate(const ServerInfo& server, const ActivationRequest& request) {
  HostState& state = *state_;
  state.resetActivation();
  int version = request.version.value_or(server.classVersion());
  void* local = nullptr;
  if (request.local == LocalRecord::kForClass) {
    if (server.serverClass == quorlex::kMeshDataEditClass)
      local = reinterpret_cast<void*>(&beginEdit);
    else if (server.serverClass == quorlex::kCommandSequenceClass)
      local = &state.commandContext;
  }
  state.calls.record("activate", [&] {
    std::vector<std::string> args{server.name, std::to_string(version),
                                  local == nullptr ? "null local" : "local"};
    if (request.nullGlobalLookup) args.push_back("null global lookup");
    return args;
  });
  HostState* previous = std::exchange(HostState::active, &state);
  PanelService::Current panelsInUse(state.panels);
  // With the call log off the panel calls are not kept either.
  state.panels.setRecording(state.calls.enabled());
  state.inActivation = true;
  Activation outcome;
  quorlex::GlobalLookup global = request.nullGlobalLookup ? nullptr : &lookupGlobal;
  outcome.result = server.activate(version, global, local, nullptr);
  state.inActivation = false;
  state.finishActivation();
  HostState::active = previous;
  std::size_t returned =
      state.calls.record("return", [&] { return std::vector<std::string>{server.name}; });
  state.calls.setResultWith(returned, [&] { return std::to_string(outcome.result); });
  outcome.menus = state.menusShown;
  outcome.panels = state.panelsOpened;
  outcome.editErrors = state.editErrors;
  outcome.faults = state.faults;
  return outcome;
}

}  // namespace modhost
