#include "view/view_projection.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace modhost::view {

namespace {

using Vec = std::array<double, 3>;

constexpr double kDegree = 3.141592653589793 / 180;
// The perspective camera's distance from the layer's centre, in radii of
// its bounding sphere: far enough that near and far edges differ in size
// by a modest amount, as through a normal lens, so that a box reads as a box.
constexpr double kPerspectiveDistance = 5;

double dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Vec normalised(const Vec& v) {
  double length = std::sqrt(dot(v, v));
  return {v[0] / length, v[1] / length, v[2] / length};
}

struct Bounds {
  Vec low{0, 0, 0};
  Vec high{0, 0, 0};
};

Bounds boundsOf(const LayerSource& layer) {
  Bounds bounds;
  if (layer.pointCount() == 0) return bounds;
  constexpr double kInf = std::numeric_limits<double>::infinity();
  bounds.low = {kInf, kInf, kInf};
  bounds.high = {-kInf, -kInf, -kInf};
  for (std::size_t i = 0; i < layer.pointCount(); ++i) {
    const std::array<float, 3>& p = layer.position(i);
    for (int axis = 0; axis < 3; ++axis) {
      if (!std::isfinite(p[axis])) continue;
      bounds.low[axis] = std::min(bounds.low[axis], double(p[axis]));
      bounds.high[axis] = std::max(bounds.high[axis], double(p[axis]));
    }
  }
  for (int axis = 0; axis < 3; ++axis)
    if (bounds.low[axis] > bounds.high[axis]) bounds.low[axis] = bounds.high[axis] = 0;
  return bounds;
}

}  // namespace

std::string_view viewName(ViewKind kind) {
  switch (kind) {
    case ViewKind::kTop:
      return "Top";
    case ViewKind::kPerspective:
      return "Perspective";
    case ViewKind::kFront:
      return "Front";
    case ViewKind::kRight:
      return "Right";
  }
  return "";
}

ViewProjection::ViewProjection(ViewKind kind, const LayerSource& layer, Rect area) : kind_(kind) {
  Bounds bounds = boundsOf(layer);
  Vec centre{};
  double radius = 0;
  for (int axis = 0; axis < 3; ++axis) {
    centre[axis] = (bounds.low[axis] + bounds.high[axis]) / 2;
    double half = (bounds.high[axis] - bounds.low[axis]) / 2;
    radius += half * half;
  }
  radius = std::sqrt(radius);
  if (!(radius > 0)) radius = 1;  // one point, or none: a unit's worth around it

  switch (kind) {
    case ViewKind::kTop:
      forward_ = {0, -1, 0}, up_ = {0, 0, 1};
      break;
    case ViewKind::kFront:
      forward_ = {0, 0, 1}, up_ = {0, 1, 0};
      break;
    case ViewKind::kRight:
      forward_ = {-1, 0, 0}, up_ = {0, 1, 0};
      break;
    case ViewKind::kPerspective: {
      // From the front right, a little above, as a modeller's default
      // perspective: heading 35 degrees, looking 20 degrees down.
      constexpr double kHeading = 35 * kDegree, kPitch = 20 * kDegree;
      Vec towards{std::sin(kHeading) * std::cos(kPitch), std::sin(kPitch),
                  -std::cos(kHeading) * std::cos(kPitch)};
      forward_ = {-towards[0], -towards[1], -towards[2]};
      up_ = {0, 1, 0};
      break;
    }
  }
  right_ = normalised(cross(up_, forward_));
  up_ = cross(forward_, right_);
  // Far enough that every point is in front of the camera; for the
  // orthographic views the eye only sets the origin.
  double distance = kind == ViewKind::kPerspective ? kPerspectiveDistance * radius : 0;
  eye_ = {centre[0] - forward_[0] * distance, centre[1] - forward_[1] * distance,
          centre[2] - forward_[2] * distance};

  // Frame what the camera sees of the layer's points.
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  bool first = true;
  auto include = [&](const std::array<float, 3>& position) {
    std::array<double, 3> c = camera(position);
    if (!std::isfinite(c[0]) || !std::isfinite(c[1])) return;
    if (first) {
      minX = maxX = c[0], minY = maxY = c[1], first = false;
      return;
    }
    minX = std::min(minX, c[0]), maxX = std::max(maxX, c[0]);
    minY = std::min(minY, c[1]), maxY = std::max(maxY, c[1]);
  };
  for (std::size_t i = 0; i < layer.pointCount(); ++i) include(layer.position(i));
  double spanX = maxX - minX, spanY = maxY - minY;
  double unit = kind == ViewKind::kPerspective ? 1 / kPerspectiveDistance : radius;
  if (!(spanX > 0) && !(spanY > 0)) spanX = spanY = 2 * unit;
  double scaleX = spanX > 0 ? area.width / spanX : std::numeric_limits<double>::infinity();
  double scaleY = spanY > 0 ? area.height / spanY : std::numeric_limits<double>::infinity();
  scale_ = std::min(scaleX, scaleY);
  offsetX_ = area.x + area.width / 2.0 - scale_ * (minX + maxX) / 2;
  offsetY_ = area.y + area.height / 2.0 + scale_ * (minY + maxY) / 2;
}

std::array<double, 3> ViewProjection::camera(const std::array<float, 3>& position) const {
  Vec relative{position[0] - eye_[0], position[1] - eye_[1], position[2] - eye_[2]};
  double across = dot(relative, right_), up = dot(relative, up_), depth = dot(relative, forward_);
  if (kind_ == ViewKind::kPerspective) return {across / depth, up / depth, depth};
  return {across, up, depth};
}

ScreenPoint ViewProjection::project(const std::array<float, 3>& position) const {
  std::array<double, 3> c = camera(position);
  return {float(offsetX_ + scale_ * c[0]), float(offsetY_ - scale_ * c[1])};
}

}  // namespace modhost::view
