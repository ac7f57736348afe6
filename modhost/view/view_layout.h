// Where things sit in the pictures: the four viewports of a picture of the
// views, and the two sides of a before/after pair.
#pragma once

#include <array>

#include "view/view_projection.h"

namespace modhost::view {

struct ViewportPlace {
  ViewKind kind = ViewKind::kTop;
  Rect whole;   // title bar and body
  Rect body;    // below the title bar: what the view draws in
  Rect framed;  // inside the body's margin: what the layer is fitted to
};

inline constexpr int kGap = 4;  // around and between the viewports and pictures
inline constexpr int kTitleHeight = 24;
inline constexpr int kFrameMargin = 18;

// In Modeler's order (kViewLayout).
std::array<ViewportPlace, 4> fourViewLayout(int width, int height);

// The picture of `modhost view`: a band of two lines of caption across the
// top, the four views below it.
inline constexpr int kCaptionBandHeight = 64;
std::array<ViewportPlace, 4> captionedViewLayout(int width, int height);

// Each side of a before/after pair written by `run --view`.
inline constexpr int kPairSideWidth = 1200;
inline constexpr int kPairSideHeight = 900;

struct PairPlace {
  int beforeX = 0;
  int afterX = 0;
  int top = 0;
};
// Where the sides of `sideWidth` x `sideHeight` sit in a pair of the given
// height: the caption above them, the gap below.
PairPlace pairLayout(int pairHeight, int sideWidth, int sideHeight);

}  // namespace modhost::view
