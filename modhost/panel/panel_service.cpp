/*
 * Models the panels a module creates, checks each use of a handle and draws into the panel's
 * framebuffer. Operations resolve the handle through find(), or through drawable() when they draw,
 * and a failed check is reported to PanelFaults and ends in a null, zero or skipped result. The
 * drawing and handlingEvents flags are only read here, so the caller must keep them around its
 * callbacks, and call beginDrawing() before a drawing. Destroyed panels stay in the list until
 * reset(), which keeps numbers and last drawings valid.
 */
#include "panel/panel_service.h"

#include <cstdint>
#include <utility>

#include "panel/png_file.h"
#include "records/record_token.h"

namespace modhost {

using quorlex::PanelHandle;

namespace {

std::int64_t word(const void* pointer) {
  return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

// Clamps instead of wrapping: 300 becomes 255 and -5 becomes 0.
std::uint8_t channel(int value) {
  return static_cast<std::uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

// Any code other than yellow is drawn black.
Rgb textColour(int code) { return code == quorlex::kTextYellow ? kTextYellowRgb : kTextBlackRgb; }

}  // namespace

PanelService::PanelService(PanelSettings settings) : settings_(std::move(settings)) {}

PanelService::~PanelService() = default;

bool PanelService::takeKey(int& key) {
  if (keys_.empty()) return false;
  key = keys_.front();
  keys_.pop_front();
  return true;
}

PanelState* PanelService::create(const char* title, PanelFaults& faults) {
  if (settings_.refuseCreatePanel) return nullptr;
  auto panel = std::make_unique<PanelState>();
  // The number is the panel's index plus one, which byHandle() relies on, so panels must not be
  // removed one at a time.
  panel->number = static_cast<int>(panels_.size()) + 1;
  if (title != nullptr) {
    panel->title = title;
  } else {
    // A missing title is reported, but the panel is still made, with an empty title.
    faults.fault("null title");
  }
  panel->token = RecordToken::make(TokenKind::kPanel, activation_, std::uint64_t(panel->number));
  // The list holds pointers, so a PanelState keeps its address when later panels make the vector
  // grow.
  panels_.push_back(std::move(panel));
  return panels_.back().get();
}

void PanelService::destroy(PanelHandle handle, PanelFaults& faults) {
  PanelState* panel = find(handle, faults);
  if (panel == nullptr) return;
  // Reported but not refused: the panel is still marked destroyed, and its memory stays valid for
  // the event handling in progress.
  if (panel->handlingEvents)
    faults.fault("panel " + std::to_string(panel->number) +
                 " destroyed while its events are handled");
  panel->destroyed = true;
  panel->open = false;
}

int PanelService::open(PanelHandle handle, PanelFaults& faults) {
  PanelState* panel = find(handle, faults);
  if (panel == nullptr) return 0;
  panel->open = true;
  return 1;
}

void PanelService::close(PanelHandle handle, PanelFaults& faults) {
  if (PanelState* panel = find(handle, faults)) panel->open = false;
}

PanelState* PanelService::forEvents(PanelHandle handle, PanelFaults& faults) {
  PanelState* panel = find(handle, faults);
  if (panel == nullptr) return nullptr;
  // Checked before the open flag, so a nested call is reported as such even if the module has
  // closed the panel meanwhile.
  if (panel->handlingEvents) {
    faults.fault("called again inside its own event handling");
    return nullptr;
  }
  if (!panel->open) {
    faults.fault("panel " + std::to_string(panel->number) + " is not open");
    return nullptr;
  }
  return panel;
}

void PanelService::beginDrawing(PanelState& panel) {
  // Every drawing starts from the bare panel, at the size the host reports.
  panel.framebuffer.reset(reportedWidth(panel), reportedHeight(panel), settings_.background);
  ++panel.drawCount;
}

// The attribute decides how much is written: a 32-bit integer for position and size, a whole
// pointer for the rest. The caller's storage must fit. An unknown attribute writes nothing.
std::int64_t PanelService::getAttribute(PanelHandle handle, int attribute, void* value,
                                        PanelFaults& faults) {
  PanelState* panel = find(handle, faults);
  if (panel == nullptr) return 0;
  if (value == nullptr) {
    faults.fault("null value pointer");
    return 0;
  }
  auto setInt = [&](int v) {
    *static_cast<std::int32_t*>(value) = v;
    return std::int64_t(v);
  };
  auto setPointer = [&](void* p) {
    *static_cast<void**>(value) = p;
    return word(p);
  };
  switch (attribute) {
    case quorlex::kPanelX:
      return setInt(panel->x);
    case quorlex::kPanelY:
      return setInt(panel->y);
    case quorlex::kPanelWidth:
      // Includes the extra size, so a module that reads the width back may get more than it set:
      // 200 with 8 extra reads as 208.
      return setInt(reportedWidth(*panel));
    case quorlex::kPanelHeight:
      return setInt(reportedHeight(*panel));
    case quorlex::kPanelDrawFunc:
      return setPointer(reinterpret_cast<void*>(panel->drawFunc));
    case quorlex::kPanelUserData:
      return setPointer(panel->userData);
    case quorlex::kPanelKeyFunc:
      return setPointer(reinterpret_cast<void*>(panel->keyFunc));
    default:
      faults.fault("unknown attribute " + std::to_string(attribute));
      return 0;
  }
}

namespace {

// A range test, so the constants for y and width must lie between those for x and height.
bool intValued(int attribute) {
  return attribute >= quorlex::kPanelX && attribute <= quorlex::kPanelHeight;
}

}  // namespace

std::int64_t PanelService::attributeValue(int attribute, const void* value) {
  // A null pointer is not followed and falls through to give 0.
  if (intValued(attribute) && value != nullptr) return *static_cast<const std::int32_t*>(value);
  return word(value);
}

void PanelService::setAttribute(PanelHandle handle, int attribute, void* value,
                                PanelFaults& faults) {
  PanelState* panel = find(handle, faults);
  bool given = true;
  // Tested before the panel is, so a call with both a bad handle and a null value reports both
  // faults.
  if (intValued(attribute) && value == nullptr) {
    faults.fault("null value pointer for attribute " + std::to_string(attribute));
    given = false;
  }
  if (panel == nullptr) return;
  // Only the integer attributes use v; for the others it is just the pointer cut to an int.
  int v = static_cast<int>(attributeValue(attribute, value));
  switch (attribute) {
    case quorlex::kPanelX:
      if (given) panel->x = v;
      break;
    case quorlex::kPanelY:
      if (given) panel->y = v;
      break;
    case quorlex::kPanelWidth:
      if (given) panel->width = v;
      break;
    case quorlex::kPanelHeight:
      if (given) panel->height = v;
      break;
    case quorlex::kPanelDrawFunc:
      // Here the argument is itself the new value, so null is accepted and clears the callback.
      panel->drawFunc = reinterpret_cast<quorlex::PanelDrawFunc>(value);
      break;
    case quorlex::kPanelUserData:
      panel->userData = value;
      break;
    case quorlex::kPanelKeyFunc:
      panel->keyFunc = reinterpret_cast<quorlex::PanelKeyFunc>(value);
      break;
    default:
      faults.fault("unknown attribute " + std::to_string(attribute));
  }
}

void PanelService::putPixel(PanelHandle handle, int red, int green, int blue, int x, int y,
                            PanelFaults& faults) {
  if (PanelState* panel = drawable(handle, faults))
    panel->framebuffer.setPixel(x, y, {channel(red), channel(green), channel(blue)});
}

void PanelService::fillRect(PanelHandle handle, int red, int green, int blue, int x, int y,
                            int width, int height, PanelFaults& faults) {
  if (PanelState* panel = drawable(handle, faults))
    panel->framebuffer.fillRect(x, y, width, height, {channel(red), channel(green), channel(blue)});
}

int PanelService::measureText(PanelHandle handle, const char* text, PanelFaults& faults) {
  PanelState* panel = find(handle, faults);
  if (text == nullptr) {
    faults.fault("null text");
    return 0;
  }
  if (panel == nullptr) return 0;
  // A width function in the settings takes precedence, and the font is then not loaded for
  // measuring.
  if (settings_.textWidth) return settings_.textWidth(text);
  return font() != nullptr ? font()->measure(text) : 0;
}

void PanelService::printText(PanelHandle handle, const char* text, int colour, int x, int y,
                             PanelFaults& faults) {
  PanelState* panel = drawable(handle, faults);
  if (text == nullptr) faults.fault("null text");
  // A font that cannot be loaded is not the module's fault, so the text is skipped without a
  // report.
  if (panel == nullptr || text == nullptr || font() == nullptr) return;
  font()->draw(panel->framebuffer, text, x, y, textColour(colour));
}

// Every call refills and returns the same member, so a pointer from an earlier call sees the new
// values and lives only as long as the service.
const quorlex::DisplayInfo* PanelService::displayInfo() {
  displayInfo_ = {};
  displayInfo_.displayWidth = settings_.displayWidth;
  displayInfo_.displayHeight = settings_.displayHeight;
  displayInfo_.lineHeight = reportedLineHeight();
  return &displayInfo_;
}

const FontRenderer* PanelService::font() {
  // Tried once even if it fails; without the flag, a missing font would be opened again for every
  // text call.
  if (!fontTried_) reloadFont();
  return font_.get();
}

bool PanelService::reloadFont() {
  fontTried_ = true;
  fontError_.clear();
  // Replaces the old renderer, even when loading fails, so pointers obtained earlier from font()
  // must not be used afterwards.
  font_ = FontRenderer::open(settings_.fontPath, settings_.fontPixelSize, &fontError_);
  return font_ != nullptr;
}

int PanelService::reportedLineHeight() {
  // A positive setting wins without loading the font; zero or less asks the font.
  if (settings_.lineHeight > 0) return settings_.lineHeight;
  return font() != nullptr ? font()->lineHeight() : 0;
}

// Frees every PanelState, so pointers to them die, and numbering starts again at 1. Call
// beginActivation() with a new number as well, so that handles from before can be told from new
// ones.
void PanelService::reset() { panels_.clear(); }

PanelState* PanelService::byHandle(PanelHandle handle) const {
  std::uint64_t activation = 0, number = 0;
  if (!RecordToken::read(handle, TokenKind::kPanel, activation, number)) return nullptr;
  // Number 0 must be excluded before the subtraction below, where it would wrap to a huge index.
  // With three panels, numbers 1 to 3 map to indexes 0 to 2.
  if (activation != activation_ || number < 1 || number > panels_.size()) return nullptr;
  PanelState* panel = panels_[number - 1].get();
  // The stored token must match too, so a value that merely reads as a plausible activation and
  // number is not accepted.
  return panel->token == handle ? panel : nullptr;
}

const PanelState* PanelService::livePanel(PanelHandle handle) const {
  const PanelState* panel = byHandle(handle);
  // Like find(), but silent: a destroyed or unknown handle gives null without a fault.
  return panel != nullptr && !panel->destroyed ? panel : nullptr;
}

const PanelState* PanelService::lastDrawnPanel() const {
  for (auto it = panels_.rbegin(); it != panels_.rend(); ++it) {
    if ((*it)->drawCount > 0) return it->get();
  }
  return nullptr;
}

void PanelService::checkAllDestroyed(PanelFaults& faults) const {
  for (const auto& panel : panels_) {
    if (!panel->destroyed)
      faults.fault("panel \"" + panel->title + "\" was never destroyed (destroyPanel)");
  }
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

PanelState* PanelService::find(PanelHandle handle, PanelFaults& faults) {
  if (PanelState* panel = byHandle(handle)) {
    if (!panel->destroyed) return panel;
    faults.fault("panel " + std::to_string(panel->number) + " used after it was destroyed");
    return nullptr;
  }
  std::uint64_t activation = 0, number = 0;
  // The token is read again only to choose the message: a readable one from another activation is
  // named with its origin, which also goes to the fault as handedOutBy.
  if (RecordToken::read(handle, TokenKind::kPanel, activation, number) &&
      activation != activation_) {
    faults.fault("panel " + std::to_string(number) + " of activation " +
                     std::to_string(activation) + " used inside activation " +
                     std::to_string(activation_) +
                     "; a panel may be used only inside the activation that created it",
                 activation);
    return nullptr;
  }
  faults.fault("not a panel handle");
  return nullptr;
}

PanelState* PanelService::drawable(PanelHandle handle, PanelFaults& faults) {
  PanelState* panel = find(handle, faults);
  // A null panel returns without a further fault because find() has already reported it.
  if (panel == nullptr || panel->drawing) return panel;
  faults.fault("panel " + std::to_string(panel->number) + " drawn outside its draw callback");
  return nullptr;
}

}  // namespace modhost
