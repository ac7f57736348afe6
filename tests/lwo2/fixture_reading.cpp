/*
 * Reads a fixture into an object and turns parts of its layers into plain vectors and sets that
 * tests can compare directly. Tests get the object from readFixture and pass its layers to the
 * other helpers; selectionSet needs the object as well, because map names are looked up there
 * while membership is held by the layer.
 */
#include "fixture_reading.h"

#include <gtest/gtest.h>

#include "object_invariants.h"

namespace lwo_bytes {

modhost::Object readFixture(const std::string& relative) {
  std::string path = std::string(QUORLEX_LWO_FIXTURES) + "/" + relative;
  modhost::lwo2::ReadResult result = modhost::lwo2::readObjectFile(path);
  // ADD_FAILURE does not stop the test, so the caller carries on with an empty object.
  if (result.error) {
    ADD_FAILURE() << modhost::lwo2::describeError(path, *result.error);
    return {};
  }
  EXPECT_EQ(brokenInvariant(result), "");
  return std::move(*result.object);
}

std::vector<std::uint32_t> pointsOf(const modhost::Layer& layer, std::size_t polygon) {
  std::span<const std::uint32_t> points = layer.polygonPoints(polygon);
  return {points.begin(), points.end()};
}

std::vector<std::string> tagsOf(const modhost::Layer& layer, modhost::FourCC type) {
  std::vector<std::string> tags(layer.polygonCount());
  if (const modhost::PolygonTagColumn* column = layer.tagColumn(type))
    for (std::size_t polygon = 0; polygon < tags.size(); ++polygon)
      if (const std::string* tag = column->tagOf(polygon)) tags[polygon] = *tag;
  return tags;
}

std::set<std::uint32_t> selectionSet(const modhost::Object& object, const modhost::Layer& layer,
                                     const std::string& name) {
  std::set<std::uint32_t> points;
  std::optional<std::size_t> map = object.findVertexMap(modhost::kPick, name);
  // A map the object declares may lie past the end of this layer's maps; the set is then empty.
  if (!map || *map >= layer.maps.size()) return points;
  for (std::uint32_t point = 0; point < layer.pointCount(); ++point)
    if (layer.maps[*map].has(point)) points.insert(point);
  return points;
}

}  // namespace lwo_bytes
