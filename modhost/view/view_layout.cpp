/*
 * Divides a picture into rectangles by whole-number arithmetic alone, so drawing code and others
 * can ask for the same places without painting.
 */
#include "view/view_layout.h"

namespace modhost::view {

std::array<ViewportPlace, 4> fourViewLayout(int width, int height) {
  // Three gaps per direction: 1600 x 1200 gives cells of 794 x 594. An odd pixel is left at the
  // right or bottom.
  int cellWidth = (width - 3 * kGap) / 2, cellHeight = (height - 3 * kGap) / 2;
  std::array<ViewportPlace, 4> places;
  for (int i = 0; i < 4; ++i) {
    ViewportPlace& place = places[i];
    place.kind = kViewLayout[i];
    place.whole = {kGap + (i % 2) * (cellWidth + kGap), kGap + (i / 2) * (cellHeight + kGap),
                   cellWidth, cellHeight};
    place.body = {place.whole.x, place.whole.y + kTitleHeight, place.whole.width,
                  place.whole.height - kTitleHeight};
    // At the smallest captioned height, 200, the body is 38 high and this just 2.
    place.framed = {place.body.x + kFrameMargin, place.body.y + kFrameMargin,
                    place.body.width - 2 * kFrameMargin, place.body.height - 2 * kFrameMargin};
  }
  return places;
}

std::array<ViewportPlace, 4> captionedViewLayout(int width, int height) {
  std::array<ViewportPlace, 4> places = fourViewLayout(width, height - kCaptionBandHeight);
  for (ViewportPlace& place : places)
    for (Rect* rect : {&place.whole, &place.body, &place.framed}) rect->y += kCaptionBandHeight;
  return places;
}

PairPlace pairLayout(int pairHeight, int sideWidth, int sideHeight) {
  return {kGap, 2 * kGap + sideWidth, pairHeight - kGap - sideHeight};
}

}  // namespace modhost::view
