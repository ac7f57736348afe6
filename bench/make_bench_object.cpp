// Writes the objects the command-line benchmark reads:
//
//   make_bench_object grid POLYGONS FILE      the grid of grid_object.h
//   make_bench_object rings POLYGONS FILE     the large polygons of
//                                             large_polygon_object.h
//   make_bench_object SHAPE BYTES FILE        a shape that once cost time
//                                             growing with the square of a count
//
// SHAPE is one of chunk-types (a POLS chunk of its own type per polygon),
// surfaces (60,000 surfaces over the polygons), map-types (a VMAP of its
// own type per map), set-names (a PICK map of its own name per set),
// empty-polygons (polygons of no vertex). The file comes out near BYTES.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "grid_object.h"
#include "large_polygon_object.h"
#include "lwo2_writer/lwo2_writer.h"
#include "object/object.h"

namespace {

using modhost::Layer;
using modhost::Object;

// A four-character id from a number, in letters and digits.
modhost::FourCC idOf(std::size_t n) {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  modhost::FourCC id = 0;
  for (int i = 0; i < 4; ++i) {
    id = (id << 8) | modhost::FourCC(std::uint8_t(kChars[n % 36]));
    n /= 36;
  }
  return id;
}

Layer& pointLayer(Object& object, std::size_t points) {
  Layer& layer = object.layers.emplace_back();
  layer.name = "Shape";
  layer.reservePoints(points);
  for (std::size_t i = 0; i < points; ++i) layer.addPoint({float(i), 0, 0});
  return layer;
}

Object chunkTypes(std::size_t bytes) {
  // Each polygon: an 8-byte header, its type and one 1-vertex polygon, 16 bytes.
  Object object;
  Layer& layer = pointLayer(object, 3);
  for (std::size_t i = 0; i < bytes / 16; ++i) layer.addPolygon(idOf(i), {std::uint32_t(i % 3)});
  return object;
}

Object surfaces(std::size_t bytes) {
  // A triangle (8 bytes), its SURF entry (4) and per surface a SURF chunk.
  constexpr std::size_t kSurfaces = 60000;
  Object object;
  Layer& layer = pointLayer(object, 3);
  std::size_t polygons = (bytes - kSurfaces * 70) / 12;
  modhost::PolygonTagColumn& column = layer.tagColumn(modhost::kSurf);
  for (std::size_t s = 0; s < kSurfaces; ++s) column.strings.push_back("S" + std::to_string(s));
  for (std::size_t i = 0; i < polygons; ++i) {
    layer.addPolygon(modhost::kFace, {0, 1, 2});
    column.tagOfPolygon.push_back(std::int32_t(i % kSurfaces));
  }
  return object;
}

Object maps(std::size_t bytes, bool ownType) {
  // A VMAP: header 8, type 4, dimension 2, name about 8, one entry 2.
  Object object;
  Layer& layer = pointLayer(object, 16);
  layer.addPolygon(modhost::kFace, {0, 1, 2});
  for (std::size_t m = 0; m < bytes / 24; ++m) {
    std::size_t map = object.declareVertexMap(ownType ? idOf(m) : modhost::kPick,
                                              ownType ? "Map" : "Set " + std::to_string(m), 0);
    object.mapValues(layer, map).set(std::uint32_t(m % 16), nullptr, 0);
  }
  return object;
}

Object emptyPolygons(std::size_t bytes) {
  Object object;
  Layer& layer = pointLayer(object, 1);
  std::size_t polygons = bytes / 2;
  layer.reservePolygons(polygons, 0);
  for (std::size_t i = 0; i < polygons; ++i) layer.addPolygon(modhost::kFace, {});
  return object;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: make_bench_object grid|rings|chunk-types|surfaces|map-types|set-names|"
                 "empty-polygons COUNT FILE\n";
    return 2;
  }
  const std::string shape = argv[1];
  const std::size_t count = std::strtoull(argv[2], nullptr, 10);
  Object object;
  if (shape == "grid")
    object = quorlex_bench::makeGrid(count);
  else if (shape == "rings")
    object = quorlex_bench::makeLargePolygons(count);
  else if (shape == "chunk-types")
    object = chunkTypes(count);
  else if (shape == "surfaces")
    object = surfaces(count);
  else if (shape == "map-types")
    object = maps(count, true);
  else if (shape == "set-names")
    object = maps(count, false);
  else if (shape == "empty-polygons")
    object = emptyPolygons(count);
  else {
    std::cerr << "make_bench_object: unknown shape " << shape << '\n';
    return 2;
  }
  std::string error;
  if (!modhost::lwo2::writeObjectFile(object, argv[3], error)) {
    std::cerr << "make_bench_object: " << error << '\n';
    return 1;
  }
  return 0;
}
