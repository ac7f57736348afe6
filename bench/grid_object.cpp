/*
 * Generates the grid of quads and sets its selection. makeGrid takes the dimensions from gridShape
 * and derives tags and selection sets from row and column alone; selectFraction marks elements by
 * a hash of their index. The same size and percentage therefore give the same object and selection
 * in every run.
 */
#include "grid_object.h"

#include <string>

namespace quorlex_bench {

using modhost::Layer;
using modhost::Object;

// Keeps the largest divisor not above the square root: 1000 gives 40 columns by 25 rows, and a
// prime number a single row.
GridShape gridShape(std::size_t polygons) {
  std::size_t rows = 1;
  for (std::size_t r = 1; r * r <= polygons; ++r)
    if (polygons % r == 0) rows = r;
  return GridShape{std::uint32_t(polygons / rows), std::uint32_t(rows)};
}

Object makeGrid(std::size_t polygons) {
  const GridShape shape = gridShape(polygons);
  const std::uint32_t across = shape.columns + 1;  // points per row
  Object object;
  Layer& layer = object.layers.emplace_back();
  layer.name = "Grid";

  layer.reservePoints(std::size_t(across) * (shape.rows + 1));
  for (std::uint32_t row = 0; row <= shape.rows; ++row)
    for (std::uint32_t column = 0; column < across; ++column)
      layer.addPoint({float(column), float(row), 0.0f});

  layer.tags = {modhost::PolygonTagColumn{modhost::kSurf, {}, {}},
                modhost::PolygonTagColumn{modhost::kPart, {}, {}}};
  modhost::PolygonTagColumn& surfaces = layer.tags[0];
  modhost::PolygonTagColumn& parts = layer.tags[1];
  for (int i = 0; i < kSurfaces; ++i)
    surfaces.strings.push_back("Surface " + std::to_string(i + 1));
  for (int i = 0; i < kParts; ++i) parts.strings.push_back("Part " + std::to_string(i + 1));
  layer.reservePolygons(polygons, 4 * polygons);
  surfaces.tagOfPolygon.reserve(polygons);
  parts.tagOfPolygon.reserve(polygons);
  for (std::uint32_t row = 0; row < shape.rows; ++row) {
    for (std::uint32_t column = 0; column < shape.columns; ++column) {
      // In the 40 by 25 grid `across` is 41, so the first quad of row 1 has corners 41, 42, 83 and
      // 82.
      std::uint32_t corner = row * across + column;
      layer.addPolygon(modhost::kFace, {corner, corner + 1, corner + across + 1, corner + across});
      // Pushed in step with addPolygon, so an entry's index is its polygon's. With 40 columns, 0
      // to 4 get tag 0 and 35 to 39 get tag 7.
      surfaces.tagOfPolygon.push_back(
          std::int32_t(std::uint64_t(column) * kSurfaces / shape.columns));
      parts.tagOfPolygon.push_back(std::int32_t(std::uint64_t(row) * kParts / shape.rows));
    }
  }

  // Set k holds the points of column bands k and k + 1 (mod 16).
  const std::size_t pointCount = layer.pointCount();
  for (int set = 0; set < kSelectionSets; ++set) {
    std::size_t map = object.declareVertexMap(modhost::kPick, "Set " + std::to_string(set + 1), 0);
    modhost::VertexMapValues& values = object.mapValues(layer, map);
    for (std::size_t point = 0; point < pointCount; ++point) {
      // A point in band b joins sets b and b + 1, counted from 0, and band 15 wraps round to set
      // 0.
      int band = int(std::uint64_t(point % across) * kSelectionSets / across);
      if (band == set || (band + 1) % kSelectionSets == set)
        values.set(std::uint32_t(point), nullptr, 0);
    }
  }
  return object;
}

namespace {

// The remainder, 0 to 99, depends on the index alone: 0 percent chooses none, and what 1 percent
// chooses is also chosen at 50.
bool chosen(std::size_t index, int percent) {
  std::uint32_t x = std::uint32_t(index) * 0x9E3779B1u;
  x ^= x >> 15;
  x *= 0x85EBCA77u;
  x ^= x >> 13;
  return int(x % 100) < percent;
}

}  // namespace

void selectFraction(Layer& layer, int percent) {
  for (std::size_t i = 0; i < layer.pointCount(); ++i)
    layer.setPointSelected(i, chosen(i, percent));
  // The offset gives polygon i the draw of point i + 7919, so the two selections do not simply
  // repeat each other.
  for (std::size_t i = 0; i < layer.polygonCount(); ++i)
    layer.setPolygonSelected(i, chosen(i + 7919, percent));
}

}  // namespace quorlex_bench
