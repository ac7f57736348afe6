// What the views read of a layer: point positions, each polygon's points and
// the selection flags. The one place that knows the object model's layout.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "object/object.h"

namespace modhost::view {

class LayerSource {
 public:
  explicit LayerSource(const Layer& layer) : layer_(layer), surfaces_(layer.tagColumn(kSurf)) {}

  std::size_t pointCount() const { return layer_.pointCount(); }
  const std::array<float, 3>& position(std::size_t point) const { return layer_.position(point); }
  bool pointSelected(std::size_t point) const { return layer_.pointSelected(point); }

  std::size_t polygonCount() const { return layer_.polygonCount(); }
  std::span<const std::uint32_t> polygonPoints(std::size_t polygon) const {
    return layer_.polygonPoints(polygon);
  }
  bool polygonSelected(std::size_t polygon) const { return layer_.polygonSelected(polygon); }
  // The polygon's surface as an index into the layer's surface names, or -1.
  int surfaceOf(std::size_t polygon) const {
    if (surfaces_ == nullptr || polygon >= surfaces_->tagOfPolygon.size()) return -1;
    return surfaces_->tagOfPolygon[polygon];
  }

 private:
  const Layer& layer_;
  const PolygonTagColumn* surfaces_;
};

}  // namespace modhost::view
