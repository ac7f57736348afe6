// The four views of Modeler's layout and how each maps a position of the
// layer to a pixel of its viewport, framed so that the whole layer shows.
#pragma once

#include <array>
#include <string_view>

#include "view/layer_source.h"

namespace modhost::view {

enum class ViewKind { kTop, kPerspective, kFront, kRight };
// In Modeler's order: left to right, then top to bottom.
inline constexpr std::array<ViewKind, 4> kViewLayout = {ViewKind::kTop, ViewKind::kPerspective,
                                                        ViewKind::kFront, ViewKind::kRight};
std::string_view viewName(ViewKind kind);

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct ScreenPoint {
  float x = 0;
  float y = 0;
};

// Top looks down the Y axis (X to the right, Z up the screen), Front along
// +Z (X right, Y up), Right along -X (Z right, Y up); the perspective camera
// looks at the layer's centre from the front right, above it.
class ViewProjection {
 public:
  // Framed to fit every point of `layer` inside `area`.
  ViewProjection(ViewKind kind, const LayerSource& layer, Rect area);

  ScreenPoint project(const std::array<float, 3>& position) const;

 private:
  // The camera's coordinates of a position: across, up and depth.
  std::array<double, 3> camera(const std::array<float, 3>& position) const;

  ViewKind kind_;
  std::array<double, 3> eye_{};
  std::array<double, 3> right_{}, up_{}, forward_{};
  double scale_ = 1;
  double offsetX_ = 0, offsetY_ = 0;  // the screen position of the camera's (0, 0)
};

}  // namespace modhost::view
