#include "large_polygon_object.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace quorlex_bench {

namespace {

// 65,280 points: every index fits the file's two-byte form.
constexpr std::uint32_t kRings = 64;
constexpr std::uint32_t kAround = 1020;
// A polygon: 511 points along its outer arc, 512 back along its inner one.
constexpr std::uint32_t kOuter = 511;
constexpr std::uint32_t kInner = kLargePolygonPoints - kOuter;
static_assert(kInner < kAround);

}  // namespace

modhost::Object makeLargePolygons(std::size_t polygons) {
  modhost::Object object;
  modhost::Layer& layer = object.layers.emplace_back();
  layer.name = "Rings";
  layer.reservePoints(std::size_t(kRings) * kAround);
  for (std::uint32_t ring = 0; ring < kRings; ++ring) {
    double radius = 1 + double(ring) / 16;
    for (std::uint32_t step = 0; step < kAround; ++step) {
      double angle = 2 * 3.14159265358979 * step / kAround;
      layer.addPoint(
          {float(radius * std::cos(angle)), float(radius * std::sin(angle)), float(radius / 2)});
    }
  }

  layer.reservePolygons(polygons, polygons * kLargePolygonPoints);
  std::vector<std::uint32_t> points(kLargePolygonPoints);
  auto at = [](std::uint32_t ring, std::uint32_t step) { return ring * kAround + step % kAround; };
  for (std::size_t k = 0; k < polygons; ++k) {
    // Start, ring and width spread by steps prime to the counts.
    std::uint32_t start = std::uint32_t(k * 37 % kAround);
    std::uint32_t width = 1 + std::uint32_t(k % 5);
    std::uint32_t inner = std::uint32_t(k * 13 % (kRings - width));
    std::size_t n = 0;
    for (std::uint32_t j = 0; j < kOuter; ++j) points[n++] = at(inner + width, start + j);
    for (std::uint32_t j = kInner; j-- > 0;) points[n++] = at(inner, start + j);
    layer.addPolygon(modhost::kFace, points);
  }
  return object;
}

}  // namespace quorlex_bench
