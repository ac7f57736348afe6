// The host's headless "LWPanelServices": panels with their attributes and
// callbacks, each drawing into an RGB framebuffer, text through FreeType,
// scripted key presses, and every call recorded and checked.
//
// One PanelService is current at a time (the most recently constructed
// one still alive): getDisplayInfo takes no argument, so the record's
// functions find their service through it.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/panel_records.h"
#include "panel/font_renderer.h"
#include "panel/framebuffer.h"
#include "panel/panel_call.h"
#include "panel/panel_settings.h"

namespace modhost {

struct PanelState {
  int number = 0;  // from 1, in order of creation
  std::string title;
  int x = 0;
  int y = 0;
  int width = 0;  // as set by the module; reported with the extra size added
  int height = 0;
  quorlex::PanelDrawFunc drawFunc = nullptr;
  quorlex::PanelKeyFunc keyFunc = nullptr;
  void* userData = nullptr;
  bool open = false;
  bool destroyed = false;
  bool drawing = false;         // inside its draw callback
  bool handlingEvents = false;  // inside handlePanelEvents
  int drawCount = 0;
  // The last drawing; kept after the panel is destroyed, for saving.
  Framebuffer framebuffer;
};

class PanelService {
 public:
  explicit PanelService(PanelSettings settings = {});
  ~PanelService();
  PanelService(const PanelService&) = delete;
  PanelService& operator=(const PanelService&) = delete;

  // The record that GlobalLookup("LWPanelServices", 0) gives the module.
  quorlex::PanelServices* record() { return &services_; }

  // False when the font could not be loaded; text then measures 0 and
  // draws nothing.
  bool fontReady() const { return font_ != nullptr; }
  const std::string& fontError() const { return fontError_; }
  const FontRenderer* font() const { return font_.get(); }

  // Display size, line height and extra panel size may change at any time.
  // A change of font needs a new service.
  PanelSettings& settings() { return settings_; }
  int reportedLineHeight() const;

  // Key codes that handlePanelEvents delivers, in order, across panels.
  void setKeys(std::vector<int> keys) { keys_.assign(keys.begin(), keys.end()); }
  std::size_t keysLeft() const { return keys_.size(); }

  // Every call, in order, and every protocol fault found.
  const std::vector<PanelCall>& calls() const { return calls_; }
  const std::vector<std::string>& faults() const { return faults_; }
  void clearLog();
  // Also passed on as they happen, for a host's own logs.
  void setCallSink(std::function<void(const PanelCall&)> sink) { callSink_ = std::move(sink); }
  void setFaultSink(std::function<void(const std::string&)> sink) { faultSink_ = std::move(sink); }

  // All panels made so far, destroyed ones included.
  const std::vector<std::unique_ptr<PanelState>>& panels() const { return panels_; }
  // The panel behind a live handle, or null.
  const PanelState* livePanel(quorlex::PanelHandle handle) const;
  // The panel drawn most recently, or null when none was drawn.
  const PanelState* lastDrawnPanel() const;
  // Records a fault for every panel not destroyed; call when a command ends.
  void checkAllDestroyed();

  // Saves the panel's last drawing; false with the reason in `error`.
  static bool savePng(const PanelState& panel, const std::string& path, std::string* error);

 private:
  struct Calls;  // the record's functions
  friend struct Calls;

  PanelState* find(quorlex::PanelHandle handle, const char* operation);
  PanelState* findForDrawing(quorlex::PanelHandle handle, const char* operation);
  void record(PanelCall call);
  void fault(std::string message);
  void draw(PanelState& panel);
  int reportedWidth(const PanelState& panel) const { return panel.width + settings_.extraWidth; }
  int reportedHeight(const PanelState& panel) const { return panel.height + settings_.extraHeight; }
  static quorlex::PanelHandle handleOf(PanelState& panel) { return &panel; }

  PanelSettings settings_;
  std::unique_ptr<FontRenderer> font_;
  std::string fontError_;
  quorlex::PanelServices services_{};
  quorlex::PanelDrawOps drawOps_{};
  quorlex::DisplayInfo displayInfo_{};
  std::vector<std::unique_ptr<PanelState>> panels_;
  std::deque<int> keys_;
  std::vector<PanelCall> calls_;
  std::vector<std::string> faults_;
  std::function<void(const PanelCall&)> callSink_;
  std::function<void(const std::string&)> faultSink_;
  PanelService* previous_ = nullptr;
};

}  // namespace modhost
