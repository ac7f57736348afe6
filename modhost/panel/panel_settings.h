// What the headless panel host reports and how it draws.
#pragma once

#include <functional>
#include <string>

#include "panel/font_renderer.h"
#include "panel/framebuffer.h"

namespace modhost {

struct PanelSettings {
  int displayWidth = 1920;
  int displayHeight = 1080;
  // Reported by getDisplayInfo; 0 reports the font's line height.
  int lineHeight = 0;
  // Added to the size a panel was given when the host reports it, to stand
  // for a host that makes panels larger than asked.
  int extraWidth = 0;
  int extraHeight = 0;
  std::string fontPath = kDefaultFontPath;
  int fontPixelSize = kDefaultFontPixelSize;
  Rgb background{136, 136, 136};
  // When set, measureText reports this width instead of the font's (the
  // text is still drawn with the font), to lay out panels of given sizes.
  std::function<int(const char* text)> textWidth;
  // createPanel yields no panel.
  bool refuseCreatePanel = false;
};

// The colours of the two text colour codes the module uses (quorlex::kTextBlack
// and quorlex::kTextYellow); any other code draws black as well.
inline constexpr Rgb kTextBlackRgb{0, 0, 0};
inline constexpr Rgb kTextYellowRgb{255, 255, 0};

}  // namespace modhost
