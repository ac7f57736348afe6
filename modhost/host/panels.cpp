// "LWPanelServices" and its drawing operations: each call enters the host
// (host_entry.h), is recorded in the call log and served by the panels'
// drawing model (panel/panel_service.h), whose faults it names. The host's
// own calls into the module, the draw and key callbacks, are made here too.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "host/host_entry.h"

namespace modhost {

namespace {

using quorlex::PanelHandle;
using Args = std::vector<std::string>;

constexpr EntryPoint panelCall(const char* op) {
  return {op, kPanelRecord, HostOp::kPanelCall, TokenKind::kPanel};
}
constexpr EntryPoint kCreatePanelCall = panelCall("createPanel");
constexpr EntryPoint kDestroyPanelCall = panelCall(kDestroyPanelOp);
constexpr EntryPoint kOpenPanelCall = panelCall("openPanel");
constexpr EntryPoint kHandlePanelEventsCall = panelCall("handlePanelEvents");
constexpr EntryPoint kClosePanelCall = panelCall("closePanel");
constexpr EntryPoint kGetPanelAttributeCall = panelCall("getPanelAttribute");
constexpr EntryPoint kSetPanelAttributeCall = panelCall("setPanelAttribute");
constexpr EntryPoint kPutPixelCall = panelCall("putPixelRGB");
constexpr EntryPoint kFillRectCall = panelCall("fillRectRGB");
constexpr EntryPoint kMeasureTextCall = panelCall("measureText");
constexpr EntryPoint kPrintTextCall = panelCall("printText");
constexpr EntryPoint kGetDisplayInfoCall = panelCall("getDisplayInfo");

// The model's faults in one call, named by its operation: "createPanel:
// null title".
class CallFaults final : public PanelFaults {
 public:
  explicit CallFaults(EnteredCall& call) : call_(call) {}
  void fault(std::string message, std::uint64_t handedOutBy = 0) override {
    call_.fault(std::string(call_.point().op) + ": " + message, handedOutBy);
  }

 private:
  EnteredCall& call_;
};

std::string panelName(int number) {
  return number != 0 ? "panel " + std::to_string(number) : "not a panel";
}

// "panel 1, 90, 115, 160": the panel as the log names it (a live panel of
// this activation, else "not a panel"), then the integer arguments. Made
// only inside an entry, where an activation runs.
Args panelArgs(PanelHandle handle, std::initializer_list<std::int64_t> values = {}) {
  const PanelState* panel = HostState::active->panels.livePanel(handle);
  Args args{panelName(panel != nullptr ? panel->number : 0)};
  for (std::int64_t value : values) args.push_back(std::to_string(value));
  return args;
}

// The text argument as the log shows it; a null one as "".
std::string textArg(const char* text) { return describeString(text != nullptr ? text : ""); }

// Sets a flag of the panel for a scope, and clears it on every way out.
class PanelFlag {
 public:
  explicit PanelFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~PanelFlag() { flag_ = false; }
  PanelFlag(const PanelFlag&) = delete;
  PanelFlag& operator=(const PanelFlag&) = delete;

 private:
  bool& flag_;
};

// One drawing: a fresh framebuffer, then the module's draw callback.
void drawPanel(HostState& host, PanelState& panel) {
  host.panels.beginDrawing(panel);
  host.calls.record("drawCallback", [&] {
    return Args{panelName(panel.number), std::to_string(panel.drawCount)};
  });
  if (panel.drawFunc == nullptr) return;
  PanelFlag drawing(panel.drawing);
  panel.drawFunc(panel.token, panel.userData, 0);
}

// Notes a panel as it stands when it opens, for the activation's outcome.
void notePanelOpened(HostState& host, const PanelState& panel) {
  host.panelsOpened.push_back({panel.title, panel.x, panel.y, host.panels.reportedWidth(panel),
                               host.panels.reportedHeight(panel)});
}

PanelHandle createPanel(const char* title, quorlex::PanelServices* self) {
  auto args = [&] { return Args{textArg(title)}; };
  PanelHandle none = nullptr;
  return enterHost(kCreatePanelCall, nullptr, none, args, [&](EnteredCall& call) -> PanelHandle {
    CallFaults faults(call);
    if (self != &call.host.panelServices)
      faults.fault("second argument is not the LWPanelServices record");
    PanelState* panel = call.host.panels.create(title, faults);
    call.result([&] { return panel != nullptr ? panelName(panel->number) : "null"; });
    return panel != nullptr ? panel->token : nullptr;
  });
}

void destroyPanel(PanelHandle handle) {
  auto args = [&] { return panelArgs(handle); };
  enterHost(kDestroyPanelCall, handle, args, [&](EnteredCall& call) {
    CallFaults faults(call);
    call.host.panels.destroy(handle, faults);
  });
}

int openPanel(PanelHandle handle, int flags) {
  auto args = [&] { return panelArgs(handle, {flags}); };
  return enterHost(kOpenPanelCall, handle, 0, args, [&](EnteredCall& call) {
    CallFaults faults(call);
    int opened = call.host.panels.open(handle, faults);
    call.result([&] { return std::to_string(opened); });
    if (opened != 0) notePanelOpened(call.host, *call.host.panels.livePanel(handle));
    return opened;
  });
}

// Headless: draw, then each scripted key with a redraw after it, until the
// panel closes or the keys run out; then the host closes it.
int handlePanelEvents(PanelHandle handle, int mode) {
  auto args = [&] { return panelArgs(handle, {mode}); };
  return enterHost(kHandlePanelEventsCall, handle, 0, args, [&](EnteredCall& call) {
    HostState& host = call.host;
    CallFaults faults(call);
    PanelState* panel = host.panels.forEvents(handle, faults);
    if (panel == nullptr) return 0;
    PanelFlag handling(panel->handlingEvents);
    drawPanel(host, *panel);
    int key = 0;
    while (panel->open && !panel->destroyed && host.panels.takeKey(key)) {
      host.calls.record("keyCallback", [&] {
        return Args{panelName(panel->number), std::to_string(key)};
      });
      if (panel->keyFunc != nullptr) panel->keyFunc(handle, panel->userData, key);
      if (panel->open && !panel->destroyed) drawPanel(host, *panel);
    }
    if (panel->open) {
      host.calls.record("hostClosesPanel", [&] { return Args{panelName(panel->number)}; });
      panel->open = false;
    }
    return 0;
  });
}

void closePanel(PanelHandle handle) {
  auto args = [&] { return panelArgs(handle); };
  enterHost(kClosePanelCall, handle, args, [&](EnteredCall& call) {
    CallFaults faults(call);
    call.host.panels.close(handle, faults);
  });
}

void getPanelAttribute(PanelHandle handle, int attribute, void* value) {
  auto args = [&] { return panelArgs(handle, {attribute}); };
  enterHost(kGetPanelAttributeCall, handle, args, [&](EnteredCall& call) {
    CallFaults faults(call);
    std::int64_t given = call.host.panels.getAttribute(handle, attribute, value, faults);
    call.result([&] { return std::to_string(given); });
  });
}

void setPanelAttribute(PanelHandle handle, int attribute, void* value) {
  auto args = [&] {
    return panelArgs(handle, {attribute, PanelService::attributeValue(attribute, value)});
  };
  enterHost(kSetPanelAttributeCall, handle, args, [&](EnteredCall& call) {
    CallFaults faults(call);
    call.host.panels.setAttribute(handle, attribute, value, faults);
  });
}

void putPixelRGB(PanelHandle handle, int red, int green, int blue, int x, int y) {
  // The logo alone makes 20,000 of these a drawing: with the log off no
  // text is made for them.
  auto args = [&] { return panelArgs(handle, {red, green, blue, x, y}); };
  enterHost(kPutPixelCall, handle, args, [&](EnteredCall& call) {
    CallFaults faults(call);
    call.host.panels.putPixel(handle, red, green, blue, x, y, faults);
  });
}

void fillRectRGB(PanelHandle handle, int red, int green, int blue, int x, int y, int width,
                 int height) {
  auto args = [&] { return panelArgs(handle, {red, green, blue, x, y, width, height}); };
  enterHost(kFillRectCall, handle, args, [&](EnteredCall& call) {
    CallFaults faults(call);
    call.host.panels.fillRect(handle, red, green, blue, x, y, width, height, faults);
  });
}

int measureText(PanelHandle handle, const char* text) {
  auto args = [&] {
    Args args = panelArgs(handle);
    args.push_back(textArg(text));
    return args;
  };
  return enterHost(kMeasureTextCall, handle, 0, args, [&](EnteredCall& call) {
    CallFaults faults(call);
    int width = call.host.panels.measureText(handle, text, faults);
    call.result([&] { return std::to_string(width); });
    return width;
  });
}

void printText(PanelHandle handle, const char* text, int colour, int x, int y) {
  auto args = [&] {
    Args args = panelArgs(handle, {colour, x, y});
    args.insert(args.begin() + 1, textArg(text));
    return args;
  };
  enterHost(kPrintTextCall, handle, args, [&](EnteredCall& call) {
    CallFaults faults(call);
    call.host.panels.printText(handle, text, colour, x, y, faults);
  });
}

const quorlex::DisplayInfo* getDisplayInfo() {
  const quorlex::DisplayInfo* none = nullptr;
  return enterHost(kGetDisplayInfoCall, nullptr, none, noArgs, [](EnteredCall& call) {
    const quorlex::DisplayInfo* info = call.host.panels.displayInfo();
    call.result([&] {
      return std::to_string(info->displayWidth) + " x " + std::to_string(info->displayHeight) +
             ", line height " + std::to_string(info->lineHeight);
    });
    return info;
  });
}

}  // namespace

void setUpPanels(HostState& state) {
  quorlex::PanelDrawOps& draw = state.panelDrawOps;
  draw.putPixelRGB = putPixelRGB;
  draw.fillRectRGB = fillRectRGB;
  draw.measureText = measureText;
  draw.printText = printText;
  draw.getDisplayInfo = getDisplayInfo;
  quorlex::PanelServices& services = state.panelServices;
  services.createPanel = createPanel;
  services.destroyPanel = destroyPanel;
  services.openPanel = openPanel;
  services.handlePanelEvents = handlePanelEvents;
  services.closePanel = closePanel;
  services.getPanelAttribute = getPanelAttribute;
  services.setPanelAttribute = setPanelAttribute;
  services.drawOps = &draw;
  installTraps(draw);
  installTraps(services);
}

}  // namespace modhost
