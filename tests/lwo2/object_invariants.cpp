/*
 * Checks a read result from the outside in: first that it holds either an object or an error, then
 * the error's text or the object's layers. It stops at the first broken rule and describes it in a
 * string, so it needs no test framework. Within a layer the order of the checks matters, since
 * table sizes are tested before the entries they bound are read.
 */
#include "object_invariants.h"

namespace lwo_bytes {
namespace {

using modhost::Layer;
using modhost::Object;

std::string brokenInLayer(const Object& object, const Layer& layer, std::size_t index) {
  std::string where = "layer " + std::to_string(index) + ": ";
  // One offset more than there are polygons: sizes 3, 0 and 5 give 0, 3, 3, 8. The size is tested
  // first because the loop below reads entry p + 1.
  if (layer.polygonStarts().size() != layer.polygonCount() + 1 || layer.polygonStarts()[0] != 0 ||
      layer.polygonStarts().back() != layer.vertices().size())
    return where + "the polygon offsets do not cover the vertices";
  for (std::size_t p = 0; p < layer.polygonCount(); ++p) {
    // Equal neighbours are fine, they are a polygon without vertices.
    if (layer.polygonStarts()[p] > layer.polygonStarts()[p + 1])
      return where + "polygon " + std::to_string(p) + " ends before it starts";
    for (std::uint32_t vertex : layer.polygonPoints(p))
      if (vertex >= layer.pointCount())
        return where + "polygon " + std::to_string(p) + " uses missing point " +
               std::to_string(vertex);
  }
  if (layer.pointSelection().size() != layer.pointCount() ||
      layer.polygonSelection().size() != layer.polygonCount())
    return where + "the selection flags are not sized to the elements";
  for (const modhost::PolygonTagColumn& column : layer.tags) {
    if (column.tagOfPolygon.size() != layer.polygonCount())
      return where + "a tag column is not sized to the polygons";
    // kNoTag is the one value exempt from the range check.
    for (std::int32_t string : column.tagOfPolygon)
      if (string != modhost::PolygonTagColumn::kNoTag &&
          (string < 0 || std::size_t(string) >= column.strings.size()))
        return where + "a tag column names a missing string";
  }
  // Fewer slots than maps is allowed. More would make the look-up of the dimension below read past
  // the declarations.
  if (layer.maps.size() > object.vertexMaps.size()) return where + "more map slots than maps";
  for (std::size_t m = 0; m < layer.maps.size(); ++m) {
    const modhost::VertexMapValues& values = layer.maps[m];
    if (values.empty()) continue;
    // The dimension is kept in the object's declaration, not in the layer. Three points of
    // dimension 2 need 6 values, and dimension 0 needs none.
    std::size_t dimension = std::size_t(object.vertexMaps[m].dimension);
    std::span<const std::uint32_t> points = values.points();
    if (values.values().size() != points.size() * dimension)
      return where + "a map's values disagree with its entries";
    for (std::size_t e = 0; e < points.size(); ++e) {
      if (points[e] >= layer.pointCount())
        return where + "a map holds a point the layer does not have";
      // Strict order also rules out a point listed twice.
      if (e > 0 && points[e - 1] >= points[e])
        return where + "a map's points are not strictly ascending";
    }
  }
  return "";
}

}  // namespace

std::string brokenInvariant(const modhost::lwo2::ReadResult& result) {
  // Equal means both are there or neither is.
  if (result.object.has_value() == result.error.has_value())
    return "a read must give either an object or an error";
  if (result.error) {
    if (result.error->message.empty()) return "an error without a message";
    for (char c : result.error->message)
      if (c == '\n' || c == '\r') return "an error message spans lines";
    return "";
  }
  // Tested for objects only; an error may come with any format.
  if (result.format != "LWO2") return "an object from a file that is not LWO2";
  const Object& object = *result.object;
  if (object.layers.empty()) return "an object without layers";
  for (std::size_t i = 0; i < object.layers.size(); ++i) {
    std::string broken = brokenInLayer(object, object.layers[i], i);
    if (!broken.empty()) return broken;
  }
  return "";
}

}  // namespace lwo_bytes
