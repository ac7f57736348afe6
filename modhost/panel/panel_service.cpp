#include "panel/panel_service.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "host/record_token.h"
#include "panel/png_file.h"

namespace modhost {

using quorlex::PanelHandle;

namespace {

PanelService* currentService = nullptr;

std::int64_t word(const void* pointer) {
  return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

template <typename Function>
std::int64_t functionWord(Function function) {
  return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(function));
}

std::uint8_t channel(int value) {
  return static_cast<std::uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

Rgb textColour(int code) { return code == quorlex::kTextYellow ? kTextYellowRgb : kTextBlackRgb; }

}  // namespace

// The functions of the two records: each finds the current service. A
// fault found in a call is logged after the call itself.
struct PanelService::Calls {
  struct FaultsAfterCall {
    PanelService& service;
    ~FaultsAfterCall() { service.flushFaults(); }
  };

  // The current service, or null when no activation runs: then the call is
  // reported as a stray and answered with nothing.
  static PanelService* service(const char* operation, PanelHandle handle = nullptr) {
    if (currentService != nullptr) {
      ++currentService->callsMade_;
      return currentService;
    }
    std::uint64_t activation = 0, number = 0;
    if (!RecordToken::read(handle, TokenKind::kPanel, activation, number)) activation = 0;
    if (strayCallSink_ != nullptr) {
      strayCallSink_(operation, activation);
    } else {
      std::fprintf(stderr, "modhost: %s called with no panel service in place\n", operation);
    }
    return nullptr;
  }

  static PanelHandle createPanel(const char* title, quorlex::PanelServices* self) {
    PanelService* current = service("createPanel", nullptr);
    if (current == nullptr) return nullptr;
    PanelService& s = *current;
    FaultsAfterCall faultsAfterCall{s};
    if (self != &s.services_)
      s.fault("createPanel: second argument is not the LWPanelServices record");
    if (s.settings_.refuseCreatePanel) {
      s.record({"createPanel", 0, {}, title ? title : "", 0});
      return nullptr;
    }
    auto panel = std::make_unique<PanelState>();
    panel->number = static_cast<int>(s.panels_.size()) + 1;
    if (title != nullptr) {
      panel->title = title;
    } else {
      s.fault("createPanel: null title");
    }
    panel->token =
        RecordToken::make(TokenKind::kPanel, s.activation_, std::uint64_t(panel->number));
    PanelHandle handle = handleOf(*panel);
    s.record({"createPanel", panel->number, {}, panel->title, word(handle)});
    s.panels_.push_back(std::move(panel));
    return handle;
  }

  static void destroyPanel(PanelHandle handle) {
    PanelService* current = service("destroyPanel", handle);
    if (current == nullptr) return;
    PanelService& s = *current;
    FaultsAfterCall faultsAfterCall{s};
    PanelState* panel = s.find(handle, "destroyPanel");
    s.record({"destroyPanel", panel ? panel->number : 0, {}, {}, 0});
    if (panel == nullptr) return;
    if (panel->handlingEvents)
      s.fault("destroyPanel: panel " + std::to_string(panel->number) +
              " destroyed while its events are handled");
    panel->destroyed = true;
    panel->open = false;
  }

  static int openPanel(PanelHandle handle, int flags) {
    PanelService* current = service("openPanel", handle);
    if (current == nullptr) return 0;
    PanelService& s = *current;
    FaultsAfterCall faultsAfterCall{s};
    PanelState* panel = s.find(handle, "openPanel");
    s.record({"openPanel", panel ? panel->number : 0, {flags}, {}, panel ? 1 : 0});
    if (panel == nullptr) return 0;
    panel->open = true;
    return 1;
  }

  static int handlePanelEvents(PanelHandle handle, int mode) {
    PanelService* current = service("handlePanelEvents", handle);
    if (current == nullptr) return 0;
    PanelService& s = *current;
    FaultsAfterCall faultsAfterCall{s};
    PanelState* panel = s.find(handle, "handlePanelEvents");
    s.record({"handlePanelEvents", panel ? panel->number : 0, {mode}, {}, 0});
    if (panel == nullptr) return 0;
    if (panel->handlingEvents) {
      s.fault("handlePanelEvents: called again inside its own event handling");
      return 0;
    }
    if (!panel->open) {
      s.fault("handlePanelEvents: panel " + std::to_string(panel->number) + " is not open");
      return 0;
    }
    // Headless: draw, then each scripted key with a redraw after it, until
    // the panel closes or the keys run out; then the host closes it.
    panel->handlingEvents = true;
    s.draw(*panel);
    while (panel->open && !panel->destroyed && !s.keys_.empty()) {
      int key = s.keys_.front();
      s.keys_.pop_front();
      s.record({"keyCallback", panel->number, {key}, {}, 0});
      if (panel->keyFunc != nullptr) panel->keyFunc(handle, panel->userData, key);
      if (panel->open && !panel->destroyed) s.draw(*panel);
    }
    if (panel->open) {
      s.record({"hostClosesPanel", panel->number, {}, {}, 0});
      panel->open = false;
    }
    panel->handlingEvents = false;
    return 0;
  }

  static void closePanel(PanelHandle handle) {
    PanelService* current = service("closePanel", handle);
    if (current == nullptr) return;
    PanelService& s = *current;
    FaultsAfterCall faultsAfterCall{s};
    PanelState* panel = s.find(handle, "closePanel");
    s.record({"closePanel", panel ? panel->number : 0, {}, {}, 0});
    if (panel != nullptr) panel->open = false;
  }

  static void getPanelAttribute(PanelHandle handle, int attribute, void* value) {
    PanelService* current = service("getPanelAttribute", handle);
    if (current == nullptr) return;
    PanelService& s = *current;
    FaultsAfterCall faultsAfterCall{s};
    PanelState* panel = s.find(handle, "getPanelAttribute");
    std::int64_t given = 0;
    bool known = true;
    if (panel != nullptr && value == nullptr) {
      s.fault("getPanelAttribute: null value pointer");
    } else if (panel != nullptr) {
      auto setInt = [&](int v) {
        *static_cast<std::int32_t*>(value) = v;
        given = v;
      };
      auto setPointer = [&](void* p) {
        *static_cast<void**>(value) = p;
        given = word(p);
      };
      switch (attribute) {
        case quorlex::kPanelX:
          setInt(panel->x);
          break;
        case quorlex::kPanelY:
          setInt(panel->y);
          break;
        case quorlex::kPanelWidth:
          setInt(s.reportedWidth(*panel));
          break;
        case quorlex::kPanelHeight:
          setInt(s.reportedHeight(*panel));
          break;
        case quorlex::kPanelDrawFunc:
          setPointer(reinterpret_cast<void*>(panel->drawFunc));
          break;
        case quorlex::kPanelUserData:
          setPointer(panel->userData);
          break;
        case quorlex::kPanelKeyFunc:
          setPointer(reinterpret_cast<void*>(panel->keyFunc));
          break;
        default:
          known = false;
      }
      if (!known) s.fault("getPanelAttribute: unknown attribute " + std::to_string(attribute));
    }
    s.record({"getPanelAttribute", panel ? panel->number : 0, {attribute}, {}, given});
  }

  static void setPanelAttribute(PanelHandle handle, int attribute, void* value) {
    PanelService* current = service("setPanelAttribute", handle);
    if (current == nullptr) return;
    PanelService& s = *current;
    FaultsAfterCall faultsAfterCall{s};
    PanelState* panel = s.find(handle, "setPanelAttribute");
    bool intValued = attribute >= quorlex::kPanelX && attribute <= quorlex::kPanelHeight;
    std::int64_t given = word(value);
    if (intValued) {
      if (value == nullptr) {
        s.fault("setPanelAttribute: null value pointer for attribute " + std::to_string(attribute));
        intValued = false;
      } else {
        given = *static_cast<const std::int32_t*>(value);
      }
    }
    s.record({"setPanelAttribute", panel ? panel->number : 0, {attribute, given}, {}, 0});
    if (panel == nullptr) return;
    int v = static_cast<int>(given);
    switch (attribute) {
      case quorlex::kPanelX:
        if (intValued) panel->x = v;
        break;
      case quorlex::kPanelY:
        if (intValued) panel->y = v;
        break;
      case quorlex::kPanelWidth:
        if (intValued) panel->width = v;
        break;
      case quorlex::kPanelHeight:
        if (intValued) panel->height = v;
        break;
      case quorlex::kPanelDrawFunc:
        panel->drawFunc = reinterpret_cast<quorlex::PanelDrawFunc>(value);
        break;
      case quorlex::kPanelUserData:
        panel->userData = value;
        break;
      case quorlex::kPanelKeyFunc:
        panel->keyFunc = reinterpret_cast<quorlex::PanelKeyFunc>(value);
        break;
      default:
        s.fault("setPanelAttribute: unknown attribute " + std::to_string(attribute));
    }
  }

  static void putPixelRGB(PanelHandle handle, int red, int green, int blue, int x, int y) {
    PanelService* current = service("putPixelRGB", handle);
    if (current == nullptr) return;
    PanelService& s = *current;
    FaultsAfterCall faultsAfterCall{s};
    PanelState* panel = s.find(handle, "putPixelRGB");
    bool drawable = s.mayDraw(panel, "putPixelRGB");
    // The logo alone makes 20,000 of these a drawing: no record is made
    // when none is kept.
    if (s.recording())
      s.record({"putPixelRGB", panel ? panel->number : 0, {red, green, blue, x, y}, {}, 0});
    if (!drawable) return;
    panel->framebuffer.setPixel(x, y, {channel(red), channel(green), channel(blue)});
  }

  static void fillRectRGB(PanelHandle handle, int red, int green, int blue, int x, int y, int width,
                          int height) {
    PanelService* current = service("fillRectRGB", handle);
    if (current == nullptr) return;
    PanelService& s = *current;
    FaultsAfterCall faultsAfterCall{s};
    PanelState* panel = s.find(handle, "fillRectRGB");
    bool drawable = s.mayDraw(panel, "fillRectRGB");
    s.record(
        {"fillRectRGB", panel ? panel->number : 0, {red, green, blue, x, y, width, height}, {}, 0});
    if (!drawable) return;
    panel->framebuffer.fillRect(x, y, width, height, {channel(red), channel(green), channel(blue)});
  }

  static int measureText(PanelHandle handle, const char* text) {
    PanelService* current = service("measureText", handle);
    if (current == nullptr) return 0;
    PanelService& s = *current;
    FaultsAfterCall faultsAfterCall{s};
    PanelState* panel = s.find(handle, "measureText");
    int width = 0;
    if (text == nullptr) {
      s.fault("measureText: null text");
    } else if (panel != nullptr && s.settings_.textWidth) {
      width = s.settings_.textWidth(text);
    } else if (panel != nullptr && s.font() != nullptr) {
      width = s.font()->measure(text);
    }
    s.record({"measureText", panel ? panel->number : 0, {}, text ? text : "", width});
    return width;
  }

  static void printText(PanelHandle handle, const char* text, int colour, int x, int y) {
    PanelService* current = service("printText", handle);
    if (current == nullptr) return;
    PanelService& s = *current;
    FaultsAfterCall faultsAfterCall{s};
    PanelState* panel = s.find(handle, "printText");
    bool drawable = s.mayDraw(panel, "printText");
    if (text == nullptr) s.fault("printText: null text");
    s.record({"printText", panel ? panel->number : 0, {colour, x, y}, text ? text : "", 0});
    if (!drawable || text == nullptr || s.font() == nullptr) return;
    s.font()->draw(panel->framebuffer, text, x, y, textColour(colour));
  }

  static const quorlex::DisplayInfo* getDisplayInfo() {
    PanelService* current = service("getDisplayInfo", nullptr);
    if (current == nullptr) return nullptr;
    PanelService& s = *current;
    FaultsAfterCall faultsAfterCall{s};
    s.displayInfo_ = {};
    s.displayInfo_.displayWidth = s.settings_.displayWidth;
    s.displayInfo_.displayHeight = s.settings_.displayHeight;
    s.displayInfo_.lineHeight = s.reportedLineHeight();
    s.record(
        {"getDisplayInfo",
         0,
         {s.displayInfo_.displayWidth, s.displayInfo_.displayHeight, s.displayInfo_.lineHeight},
         {},
         0});
    return &s.displayInfo_;
  }
};

PanelService::Current::Current(PanelService& service) : previous_(currentService) {
  currentService = &service;
}

PanelService::Current::~Current() { currentService = previous_; }

PanelService::PanelService(PanelSettings settings) : settings_(std::move(settings)) {
  drawOps_.putPixelRGB = &Calls::putPixelRGB;
  drawOps_.fillRectRGB = &Calls::fillRectRGB;
  drawOps_.measureText = &Calls::measureText;
  drawOps_.printText = &Calls::printText;
  drawOps_.getDisplayInfo = &Calls::getDisplayInfo;

  services_.createPanel = &Calls::createPanel;
  services_.destroyPanel = &Calls::destroyPanel;
  services_.openPanel = &Calls::openPanel;
  services_.handlePanelEvents = &Calls::handlePanelEvents;
  services_.closePanel = &Calls::closePanel;
  services_.getPanelAttribute = &Calls::getPanelAttribute;
  services_.setPanelAttribute = &Calls::setPanelAttribute;
  services_.drawOps = &drawOps_;
}

PanelService::~PanelService() = default;

const FontRenderer* PanelService::font() {
  if (!fontTried_) reloadFont();
  return font_.get();
}

bool PanelService::reloadFont() {
  fontTried_ = true;
  fontError_.clear();
  font_ = FontRenderer::open(settings_.fontPath, settings_.fontPixelSize, &fontError_);
  return font_ != nullptr;
}

int PanelService::reportedLineHeight() {
  if (settings_.lineHeight > 0) return settings_.lineHeight;
  return font() != nullptr ? font()->lineHeight() : 0;
}

void PanelService::reset() {
  panels_.clear();
  calls_.clear();
  faults_.clear();
  pendingFaults_.clear();
}

void PanelService::clearLog() {
  calls_.clear();
  faults_.clear();
}

PanelState* PanelService::byHandle(PanelHandle handle) const {
  std::uint64_t activation = 0, number = 0;
  if (!RecordToken::read(handle, TokenKind::kPanel, activation, number)) return nullptr;
  if (activation != activation_ || number < 1 || number > panels_.size()) return nullptr;
  PanelState* panel = panels_[number - 1].get();
  return panel->token == handle ? panel : nullptr;
}

const PanelState* PanelService::livePanel(PanelHandle handle) const {
  const PanelState* panel = byHandle(handle);
  return panel != nullptr && !panel->destroyed ? panel : nullptr;
}

const PanelState* PanelService::lastDrawnPanel() const {
  for (auto it = panels_.rbegin(); it != panels_.rend(); ++it) {
    if ((*it)->drawCount > 0) return it->get();
  }
  return nullptr;
}

void PanelService::checkAllDestroyed() {
  for (const auto& panel : panels_) {
    if (!panel->destroyed) {
      fault("panel \"" + panel->title + "\" was never destroyed (destroyPanel)");
    }
  }
  flushFaults();
}

bool PanelService::savePng(const PanelState& panel, const std::string& path, std::string* error,
                           const std::vector<std::string>& inputs) {
  return writePng(path, panel.framebuffer, error, inputs);
}

bool PanelService::saveLastDrawing(const std::string& path, std::string* error) const {
  const PanelState* panel = lastDrawnPanel();
  if (panel == nullptr) {
    *error = "no panel was drawn";
    return false;
  }
  return savePng(*panel, path, error);
}

PanelState* PanelService::find(PanelHandle handle, const char* operation) {
  if (PanelState* panel = byHandle(handle)) {
    if (!panel->destroyed) return panel;
    fault(std::string(operation) + ": panel " + std::to_string(panel->number) +
          " used after it was destroyed");
    return nullptr;
  }
  std::uint64_t activation = 0, number = 0;
  if (RecordToken::read(handle, TokenKind::kPanel, activation, number) &&
      activation != activation_) {
    fault(std::string(operation) + ": panel " + std::to_string(number) + " of activation " +
              std::to_string(activation) + " used inside activation " +
              std::to_string(activation_) +
              "; a panel may be used only inside the activation that created it",
          activation);
    return nullptr;
  }
  fault(std::string(operation) + ": not a panel handle");
  return nullptr;
}

bool PanelService::mayDraw(const PanelState* panel, const char* operation) {
  if (panel == nullptr) return false;
  if (!panel->drawing) {
    fault(std::string(operation) + ": panel " + std::to_string(panel->number) +
          " drawn outside its draw callback");
    return false;
  }
  return true;
}

void PanelService::record(PanelCall call) {
  // The sink sees every call (the host notes opened panels from it); only
  // the list is kept or not.
  if (callSink_) callSink_(call);
  if (recording_) calls_.push_back(std::move(call));
  flushFaults();
}

void PanelService::fault(std::string message, std::uint64_t handedOutBy) {
  pendingFaults_.push_back({std::move(message), handedOutBy});
}

void PanelService::flushFaults() {
  for (PendingFault& pending : pendingFaults_) {
    if (faultSink_) faultSink_(pending.message, pending.handedOutBy);
    faults_.push_back(std::move(pending.message));
  }
  pendingFaults_.clear();
}

void (*PanelService::strayCallSink_)(const char*, std::uint64_t) = nullptr;

void PanelService::draw(PanelState& panel) {
  // Every drawing starts from the bare panel, at the size the host reports.
  panel.framebuffer.reset(reportedWidth(panel), reportedHeight(panel), settings_.background);
  ++panel.drawCount;
  record({"drawCallback", panel.number, {panel.drawCount}, {}, 0});
  if (panel.drawFunc == nullptr) return;
  panel.drawing = true;
  panel.drawFunc(handleOf(panel), panel.userData, 0);
  panel.drawing = false;
}

}  // namespace modhost
