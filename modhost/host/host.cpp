#include "host/host.h"

#include <cstring>
#include <utility>

#include "host/host_state.h"

namespace modhost {

HostState* HostState::active = nullptr;
HostState* HostState::last = nullptr;
// Counted over all hosts in the process, so two hosts never share an activation number. The first
// is 1, which leaves 0 free to mean no activation.
std::uint64_t HostState::activationsRun = 0;

namespace {

HostFacts& strayFacts() {
  static HostFacts facts;
  return facts;
}

// The faults of panels found when an activation returns: each names the
// call the module never made.
class PanelsAtReturn final : public PanelFaults {
 public:
  explicit PanelsAtReturn(HostState& state) : state_(state) {}
  void fault(std::string message, std::uint64_t handedOutBy = 0) override {
    state_.fault(kDestroyPanelOp, kPanelRecord, std::move(message), handedOutBy);
  }

 private:
  HostState& state_;
};

// An activation running: its host is the active one, and is the last that
// ran one, from construction; on every way out it is no longer running and
// the host active before is back.
class RunningActivation {
 public:
  explicit RunningActivation(HostState& state) : state_(state), active_(&state) {
    HostState::last = &state;
    state.inActivation = true;
  }
  // The body runs before the members are destroyed, so the flag is cleared first and `active_` is
  // released after it.
  ~RunningActivation() { state_.inActivation = false; }
  RunningActivation(const RunningActivation&) = delete;
  RunningActivation& operator=(const RunningActivation&) = delete;

 private:
  HostState& state_;
  ActiveHost active_;
};

}  // namespace

EditSession::EditSession(RecordGuard guard)
    : pointInfoRoom(guard, {kPointInfoRecord, "word", sizeof(void*)}),
      polygonInfoRoom(guard, {kPolygonInfoRecord, "word", sizeof(void*)}),
      pointIdRoom(guard, {"PolygonInfo.points", "item", sizeof(quorlex::PointId)}),
      pointInfo(pointInfoRoom.make<quorlex::PointInfo>(nullptr)),
      polygonInfo(polygonInfoRoom.make<quorlex::PolygonInfo>(nullptr)) {}

const char* handOutString(HostState& host, const char* text, std::size_t size,
                          const HandedOutName& name, const char* op) {
  if (host.settings.guard == RecordGuard::kNone) return text;
  std::unique_ptr<HandedOutRoom>& room = host.handedOutStrings[text];
  if (!room) {
    room = std::make_unique<HandedOutRoom>(host.settings.guard, name);
    char* copy = room->placeArray<char>(size + 1, op);
    std::memcpy(copy, text, size + 1);
    return copy;
  }
  return static_cast<const char*>(room->place(size + 1, op));
}

// The set-up functions fill in the records that the module will be given, once for the life of the
// state.
HostState::HostState(Object& target) : object(target) {
  setUpCommandContext(*this);
  setUpSceneObjects(*this);
  setUpContextMenus(*this);
  setUpPanels(*this);
}

// Without this, a late call from the module would reach a destroyed host; with `last` null its
// fault goes to the stray facts.
HostState::~HostState() {
  if (last == this) last = nullptr;
  if (active == this) active = nullptr;
}

// `at` throws if the setting names a layer that does not exist. Inside a host call, enterHost
// turns that into a fault and a refusal.
Layer& HostState::foreground() { return object.layers.at(settings.foregroundLayer); }

void HostState::fault(const char* call, const char* record, std::string message,
                      std::uint64_t handedOutBy) {
  calls.add("fault", {message});
  ProtocolEvent event;
  event.call = call;
  event.record = record;
  // By the time of the checks at return `inActivation` is already false, so `returning` is needed
  // to keep the activation's number in the event.
  event.activation = inActivation || returning ? activation : 0;
  event.handedOutBy = handedOutBy;
  // The first match wins. While activation 5 runs, a record from activation 4 gives
  // kOtherActivation, and one from 5, or of unknown origin (0), gives kInActivation.
  event.phase = returning                                       ? Phase::kAtReturn
                : !inActivation                                 ? Phase::kOutsideActivation
                : handedOutBy != 0 && handedOutBy != activation ? Phase::kOtherActivation
                                                                : Phase::kInActivation;
  event.message = std::move(message);
  facts.add(std::move(event));
}

void outsideActivation(const char* call, const char* record, std::uint64_t handedOutBy) {
  std::string message = std::string(call) + " of " + record + " called outside any activation";
  if (handedOutBy != 0)
    message += " (the record was handed out by activation " + std::to_string(handedOutBy) +
               ", which had returned)";
  message += "; a host record may be used only inside the activation that handed it out";
  if (HostState* host = HostState::last) {
    host->fault(call, record, std::move(message), handedOutBy);
    return;
  }
  ProtocolEvent event{call, record, Phase::kOutsideActivation, 0, handedOutBy, std::move(message)};
  strayFacts().add(std::move(event));
}

// The exchange leaves an empty record behind, so each stray fault is handed over once.
HostFacts takeStrayFacts() { return std::exchange(strayFacts(), HostFacts{}); }

// The call log and the settings are left as they are: they last across activations.
void HostState::resetActivation() {
  facts = HostFacts{};
  menusShown.clear();
  panelsOpened.clear();
  edits.clear();
  openEdit = nullptr;
  menus.clear();
  panels.reset();
  vertexMapIndex.reset();
}

void HostState::finishActivation() {
  returning = true;
  if (openEdit != nullptr) {
    const char* done = hostOpName(HostOp::kDone);
    fault(done, kMeshEditRecord,
          "the activation returned with edit " + std::to_string(openEdit->number) +
              " still open (" + done + " was never called); its changes were discarded");
    openEdit->open = false;
    openEdit = nullptr;
  }
  for (std::size_t i = 0; i < menus.size(); ++i)
    if (!menus[i]->destroyed)
      fault(hostOpName(HostOp::kDestroyMenu), kMenuRecord,
            "menu " + std::to_string(i + 1) + " was never destroyed (" +
                hostOpName(HostOp::kDestroyMenu) + ")");
  PanelsAtReturn panelFaults(*this);
  panels.checkAllDestroyed(panelFaults);
  returning = false;
}

Host::Host(Object& object) : state_(std::make_unique<HostState>(object)) {}
Host::~Host() = default;

HostSettings& Host::settings() { return state_->settings; }
Object& Host::object() { return state_->object; }
Layer& Host::foregroundLayer() { return state_->foreground(); }
CallLog& Host::calls() { return state_->calls; }
const HostFacts& Host::facts() const { return state_->facts; }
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
  // Drawn before the server runs, since menu tokens and faults made during the run carry this
  // number.
  state.activation = ++HostState::activationsRun;
  state.facts.activation = state.activation;
  state.panels.beginActivation(state.activation);
  Activation outcome;
  quorlex::GlobalLookup global = request.nullGlobalLookup ? nullptr : &lookupGlobal;
  {
    // The inner block ends the running state before finishActivation, so a host call made after
    // the server returns is no longer served as part of it.
    RunningActivation running(state);
    outcome.result = server.activate(version, global, local, nullptr);
  }
  state.finishActivation();
  std::size_t returned =
      state.calls.record("return", [&] { return std::vector<std::string>{server.name}; });
  state.calls.setResultWith(returned, [&] { return std::to_string(outcome.result); });
  // These are copies: the next activation clears the host's own lists, and faults that come later
  // reach only the host's facts.
  outcome.menus = state.menusShown;
  outcome.panels = state.panelsOpened;
  outcome.facts = state.facts;
  outcome.editErrors = state.facts.editErrors;
  outcome.faults = state.facts.faultMessages();
  return outcome;
}

}  // namespace modhost
