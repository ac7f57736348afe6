#include "object_invariants.h"

namespace lwo_bytes {
namespace {

using modhost::Layer;
using modhost::Object;

std::string brokenInLayer(const Object& object, const Layer& layer, std::size_t index) {
  std::string where = "layer " + std::to_string(index) + ": ";
  for (std::size_t p = 0; p < layer.polygons.size(); ++p)
    for (std::uint32_t vertex : layer.polygons[p].points)
      if (vertex >= layer.points.size())
        return where + "polygon " + std::to_string(p) + " uses missing point " +
               std::to_string(vertex);
  for (const modhost::PolygonTagColumn& column : layer.tags) {
    if (column.tagOfPolygon.size() != layer.polygons.size())
      return where + "a tag column is not sized to the polygons";
    for (std::int32_t string : column.tagOfPolygon)
      if (string != modhost::PolygonTagColumn::kNoTag &&
          (string < 0 || std::size_t(string) >= column.strings.size()))
        return where + "a tag column names a missing string";
  }
  if (layer.maps.size() > object.vertexMaps.size()) return where + "more map slots than maps";
  for (std::size_t m = 0; m < layer.maps.size(); ++m) {
    const modhost::VertexMapValues& values = layer.maps[m];
    std::size_t dimension = std::size_t(object.vertexMaps[m].dimension);
    if (values.entryOfPoint.size() > layer.points.size())
      return where + "a map indexes more points than the layer has";
    if (values.values.size() != std::size_t(values.entries) * dimension)
      return where + "a map's values disagree with its entries";
    std::size_t present = 0;
    for (std::int32_t entry : values.entryOfPoint) {
      if (entry == modhost::VertexMapValues::kNoEntry) continue;
      if (entry < 0 || std::uint32_t(entry) >= values.entries)
        return where + "a map names a missing entry";
      ++present;
    }
    if (present != values.entries) return where + "a map's entry count is wrong";
  }
  return "";
}

}  // namespace

std::string brokenInvariant(const modhost::lwo2::ReadResult& result) {
  if (result.object.has_value() == result.error.has_value())
    return "a read must give either an object or an error";
  if (result.error) {
    if (result.error->message.empty()) return "an error without a message";
    for (char c : result.error->message)
      if (c == '\n' || c == '\r') return "an error message spans lines";
    return "";
  }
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
