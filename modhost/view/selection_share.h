// Where small selected and small unselected polygons share the pixels of a
// view, which of the two each pixel shows, so that a picture tells 50 %
// from 100 % at any size: the outlines and marks that make a small selected
// polygon visible would otherwise cover its unselected neighbours.
//
// Each small polygon covers the pixels of its box on screen (at least a
// pixel thick, so that a polygon seen edge-on counts too). A pixel covered
// by unselected ones only shows them; one covered by both shows the
// selection by the share of the selected in it, ordered-dithered, so that
// the share of yellow pixels in an area is the share selected there. Then
// every polygon that has no pixel of its own kind left gets the pixel at
// its centre, the selected ones last. A polygon alone among polygons of the
// other kind is shown in a square about it, over its neighbours, so that it
// can be found at a glance: the selected ones by the painter's marks, the
// unselected ones here (showUnselected()).
#pragma once

#include <cstdint>
#include <vector>

#include "view/view_projection.h"

namespace modhost::view {

// A polygon's box on screen, in image coordinates.
struct ScreenBox {
  float minX, minY, maxX, maxY;
};

class SelectionShare {
 public:
  enum class Shown : std::uint8_t { kAsDrawn, kSelected, kUnselected };

  explicit SelectionShare(Rect area);

  // Only the pixels near a small selected polygon need the share: those
  // within `reach` of each centre marked, in tiles. The polygons whose
  // centres are far from every one may be left out of all that follows.
  void markNear(ScreenPoint centre, float reach);
  bool near(const ScreenBox& box) const;

  // First every small polygon's cover, then settle(), then keep() for each
  // small polygon, the unselected ones first.
  void cover(const ScreenBox& box, bool selected);
  // Whether a polygon is the only one of its kind within `reach` pixels of
  // its centre; between cover() and settle().
  bool alone(const ScreenBox& box, int reach, bool selected) const;
  void settle();
  // After settle(): the pixels within `reach` of the box's centre show
  // unselected polygons, where any small ones are drawn.
  void showUnselected(const ScreenBox& box, int reach);
  void keep(const ScreenBox& box, bool selected);

  // kAsDrawn where no small unselected polygon lies (and outside the area).
  Shown at(int x, int y) const;

 private:
  struct Pixels {
    int x0, y0, x1, y1;  // inclusive, within the area
  };
  bool pixelsOf(const ScreenBox& box, Pixels* pixels) const;
  bool squareAbout(const ScreenBox& box, int reach, Pixels* pixels) const;

  Rect area_;
  std::vector<float> selected_, unselected_;  // cover, until settled
  std::vector<Shown> shown_;
  int tilesAcross_, tilesDown_;
  std::vector<std::uint8_t> nearTiles_;
};

}  // namespace modhost::view
