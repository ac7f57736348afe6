// The host's headless "LWPanelServices": panels with their attributes and
// callbacks, each drawing into an RGB framebuffer, text through FreeType,
// scripted key presses, and every call recorded and checked.
//
// The record's functions reach their service through the one made current
// by a PanelService::Current scope (getDisplayInfo takes no argument at
// all). The words of the records that are not served are left null, for
// the host to fill with its traps.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "panel/font_renderer.h"
#include "panel/framebuffer.h"
#include "panel/panel_call.h"
#include "panel/panel_settings.h"
#include "quorlex/panel_records.h"

namespace modhost {

struct PanelState {
  int number = 0;                        // from 1, in order of creation
  quorlex::PanelHandle token = nullptr;  // the handle the module gets (host/record_token.h)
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
  // Makes a service current for the lifetime of the scope.
  class Current {
   public:
    explicit Current(PanelService& service);
    ~Current();
    Current(const Current&) = delete;
    Current& operator=(const Current&) = delete;

   private:
    PanelService* previous_;
  };

  explicit PanelService(PanelSettings settings = {});
  ~PanelService();
  PanelService(const PanelService&) = delete;
  PanelService& operator=(const PanelService&) = delete;

  // The record that GlobalLookup("LWPanelServices", 0) gives the module.
  quorlex::PanelServices* record() { return &services_; }
  quorlex::PanelDrawOps* drawOpsRecord() { return &drawOps_; }

  // The font of settings().fontPath at settings().fontPixelSize, loaded on
  // first use; null when it cannot be loaded, with the reason in
  // fontError(). Text then measures 0 and draws nothing.
  const FontRenderer* font();
  const std::string& fontError() const { return fontError_; }
  // Loads the font of the current settings now; false when it cannot be.
  bool reloadFont();

  // Display size, line height and extra panel size may change at any time;
  // a change of font takes effect with reloadFont().
  PanelSettings& settings() { return settings_; }
  int reportedLineHeight();

  // Key codes that handlePanelEvents delivers, in order, across panels.
  void setKeys(std::vector<int> keys) { keys_.assign(keys.begin(), keys.end()); }
  std::size_t keysLeft() const { return keys_.size(); }

  // Off: calls are not kept (but still passed on, and faults still
  // recorded), and putPixelRGB makes no call at all. The host turns it off
  // with its own call log.
  void setRecording(bool recording) { recording_ = recording; }
  bool recording() const { return recording_; }

  // Every call, in order, and every protocol fault found.
  const std::vector<PanelCall>& calls() const { return calls_; }
  const std::vector<std::string>& faults() const { return faults_; }
  void clearLog();
  // Also passed on as they happen, for a host's own logs.
  void setCallSink(std::function<void(const PanelCall&)> sink) { callSink_ = std::move(sink); }
  // Gets each fault with the activation that made the panel it concerns,
  // when that is not the current one (else 0).
  void setFaultSink(std::function<void(const std::string&, std::uint64_t)> sink) {
    faultSink_ = std::move(sink);
  }
  // Told of every call that comes while no service is current (outside any
  // activation), with the activation that made the panel named, if any.
  static void setStrayCallSink(void (*sink)(const char* operation, std::uint64_t madeBy)) {
    strayCallSink_ = sink;
  }
  // The activation whose panels are made from now on (its handles name it).
  void beginActivation(std::uint64_t activation) { activation_ = activation; }
  // Calls of the records made while this service was current.
  std::uint64_t callsMade() const { return callsMade_; }

  // All panels made so far, destroyed ones included.
  const std::vector<std::unique_ptr<PanelState>>& panels() const { return panels_; }
  // The panel behind a live handle, or null.
  const PanelState* livePanel(quorlex::PanelHandle handle) const;
  // The panel drawn most recently, or null when none was drawn.
  const PanelState* lastDrawnPanel() const;
  // Records a fault for every panel not destroyed; call when a command ends.
  void checkAllDestroyed();
  // Forgets all panels and the log, for the next command. Keys stay.
  void reset();

  // Saves the panel's last drawing; false with the reason in `error`.
  static bool savePng(const PanelState& panel, const std::string& path, std::string* error,
                      const std::vector<std::string>& inputs = {});
  // Saves the drawing of lastDrawnPanel(); false with the reason in `error`,
  // also when no panel was drawn.
  bool saveLastDrawing(const std::string& path, std::string* error) const;

 private:
  struct Calls;  // the record's functions
  friend struct Calls;

  PanelState* find(quorlex::PanelHandle handle, const char* operation);
  // False, with a fault, unless the panel is inside its draw callback.
  bool mayDraw(const PanelState* panel, const char* operation);
  void record(PanelCall call);
  // Faults wait for the call they belong to, so the log shows them after it.
  void fault(std::string message, std::uint64_t handedOutBy = 0);
  void flushFaults();
  PanelState* byHandle(quorlex::PanelHandle handle) const;
  void draw(PanelState& panel);
  int reportedWidth(const PanelState& panel) const { return panel.width + settings_.extraWidth; }
  int reportedHeight(const PanelState& panel) const { return panel.height + settings_.extraHeight; }
  static quorlex::PanelHandle handleOf(PanelState& panel) { return panel.token; }

  PanelSettings settings_;
  std::unique_ptr<FontRenderer> font_;
  bool fontTried_ = false;
  std::string fontError_;
  quorlex::PanelServices services_{};
  quorlex::PanelDrawOps drawOps_{};
  quorlex::DisplayInfo displayInfo_{};
  std::vector<std::unique_ptr<PanelState>> panels_;
  std::deque<int> keys_;
  std::vector<PanelCall> calls_;
  bool recording_ = true;
  std::vector<std::string> faults_;
  struct PendingFault {
    std::string message;
    std::uint64_t handedOutBy = 0;
  };
  std::vector<PendingFault> pendingFaults_;
  std::function<void(const PanelCall&)> callSink_;
  std::function<void(const std::string&, std::uint64_t)> faultSink_;
  std::uint64_t activation_ = 1;
  std::uint64_t callsMade_ = 0;
  static void (*strayCallSink_)(const char*, std::uint64_t);
};

}  // namespace modhost
