// The colours of the views. Everything unselected is grey and the selection
// is yellow, so that yellow in a picture means selected and nothing else.
#pragma once

#include "panel/framebuffer.h"

namespace modhost::view {

inline constexpr Rgb kBackdrop{58, 58, 58};  // between and around the views
inline constexpr Rgb kViewportBackground{122, 122, 122};
inline constexpr Rgb kTitleBar{84, 84, 84};
inline constexpr Rgb kTitleText{232, 232, 232};
inline constexpr Rgb kAxis{108, 108, 108};  // the world axes through the origin
inline constexpr Rgb kWire{36, 36, 36};     // unselected polygons' edges and density
inline constexpr Rgb kPoint{30, 30, 30};
inline constexpr Rgb kSelection{255, 222, 0};  // outlines of selected polygons, points
inline constexpr double kSelectionFillAlpha = 0.62;
inline constexpr Rgb kPointOutline{20, 20, 20};

// Whether a pixel shows the selection: strongly yellow. No grey passes,
// whatever its level, nor grey mixed with a little yellow.
constexpr bool isSelectionYellow(Rgb pixel) {
  int low = pixel.red < pixel.green ? pixel.red : pixel.green;
  return low >= 150 && pixel.blue + 80 <= low;
}

}  // namespace modhost::view
