// The host's headless panels, as a drawing model: panels with their
// attributes and callbacks, each drawing into an RGB framebuffer, text
// through FreeType, and scripted key presses. The host's entry layer
// (host/panels.cpp) serves the "LWPanelServices" record with it: the entry
// finds the activation, records the call and calls the module back; the
// model keeps the panels and says what the module did wrong, to the
// PanelFaults the entry gives each call.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "panel/font_renderer.h"
#include "panel/framebuffer.h"
#include "panel/panel_settings.h"
#include "quorlex/panel_records.h"

namespace modhost {

struct PanelState {
  int number = 0;                        // from 1, in order of creation
  quorlex::PanelHandle token = nullptr;  // the handle the module gets (records/record_token.h)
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

// Where the model reports the module's misuse of a panel, in words that
// leave out the operation: the host's entry, which knows the operation,
// names it.
class PanelFaults {
 public:
  // `handedOutBy`: for a panel of another activation, the one that made it.
  virtual void fault(std::string message, std::uint64_t handedOutBy = 0) = 0;

 protected:
  ~PanelFaults() = default;
};

class PanelService {
 public:
  explicit PanelService(PanelSettings settings = {});
  ~PanelService();
  PanelService(const PanelService&) = delete;
  PanelService& operator=(const PanelService&) = delete;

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
  int reportedWidth(const PanelState& panel) const { return panel.width + settings_.extraWidth; }
  int reportedHeight(const PanelState& panel) const { return panel.height + settings_.extraHeight; }

  // Key codes that handlePanelEvents delivers, in order, across panels.
  void setKeys(std::vector<int> keys) { keys_.assign(keys.begin(), keys.end()); }
  std::size_t keysLeft() const { return keys_.size(); }
  // The next scripted key, taken; false when none is left.
  bool takeKey(int& key);

  // The activation whose panels are made from now on (its handles name it).
  void beginActivation(std::uint64_t activation) { activation_ = activation; }

  // What the record's operations do, each checked. A panel is found by its
  // handle; one destroyed, of another activation, or no panel at all is a
  // fault and yields null.
  // A new panel, or null when settings().refuseCreatePanel.
  PanelState* create(const char* title, PanelFaults& faults);
  PanelState* find(quorlex::PanelHandle handle, PanelFaults& faults);
  void destroy(quorlex::PanelHandle handle, PanelFaults& faults);
  // 1 when the panel was opened, else 0.
  int open(quorlex::PanelHandle handle, PanelFaults& faults);
  void close(quorlex::PanelHandle handle, PanelFaults& faults);
  // The panel whose events may be handled now: open and not already
  // handling them.
  PanelState* forEvents(quorlex::PanelHandle handle, PanelFaults& faults);
  // A fresh framebuffer for the panel's next drawing.
  void beginDrawing(PanelState& panel);
  // Writes the attribute to `value`; returns what was written, as a word.
  std::int64_t getAttribute(quorlex::PanelHandle handle, int attribute, void* value,
                            PanelFaults& faults);
  void setAttribute(quorlex::PanelHandle handle, int attribute, void* value, PanelFaults& faults);
  // The value setAttribute takes from `value`: the integer it points to for
  // the position and size, else the pointer itself.
  static std::int64_t attributeValue(int attribute, const void* value);
  void putPixel(quorlex::PanelHandle handle, int red, int green, int blue, int x, int y,
                PanelFaults& faults);
  void fillRect(quorlex::PanelHandle handle, int red, int green, int blue, int x, int y, int width,
                int height, PanelFaults& faults);
  int measureText(quorlex::PanelHandle handle, const char* text, PanelFaults& faults);
  void printText(quorlex::PanelHandle handle, const char* text, int colour, int x, int y,
                 PanelFaults& faults);
  const quorlex::DisplayInfo* displayInfo();

  // All panels made so far, destroyed ones included.
  const std::vector<std::unique_ptr<PanelState>>& panels() const { return panels_; }
  // The panel behind a live handle of the current activation, or null.
  const PanelState* livePanel(quorlex::PanelHandle handle) const;
  // The panel drawn most recently, or null when none was drawn.
  const PanelState* lastDrawnPanel() const;
  // A fault for every panel not destroyed; the host calls it when an
  // activation returns.
  void checkAllDestroyed(PanelFaults& faults) const;
  // Forgets all panels, for the next activation. Keys stay.
  void reset();

  // Saves the panel's last drawing; false with the reason in `error`.
  static bool savePng(const PanelState& panel, const std::string& path, std::string* error,
                      const std::vector<std::string>& inputs = {});
  // Saves the drawing of lastDrawnPanel(); false with the reason in `error`,
  // also when no panel was drawn.
  bool saveLastDrawing(const std::string& path, std::string* error) const;

 private:
  // The panel behind the handle, destroyed or not, if it is of the current
  // activation.
  PanelState* byHandle(quorlex::PanelHandle handle) const;
  // The panel, found, if it is inside its draw callback; else a fault.
  PanelState* drawable(quorlex::PanelHandle handle, PanelFaults& faults);

  PanelSettings settings_;
  std::unique_ptr<FontRenderer> font_;
  bool fontTried_ = false;
  std::string fontError_;
  quorlex::DisplayInfo displayInfo_{};
  std::vector<std::unique_ptr<PanelState>> panels_;
  std::deque<int> keys_;
  std::uint64_t activation_ = 1;
};

}  // namespace modhost
