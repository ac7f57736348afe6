// How the views draw what is not selected.
#pragma once

namespace modhost::view {

struct ViewStyle {
  // Fills the unselected polygons with a grey of their surface's own, so
  // that polygons of one surface look alike.
  bool shadeSurfaces = false;
};

}  // namespace modhost::view
