#include "cli/layer_choice.h"

#include "cli/cli_error.h"
#include "cli/index_list.h"

namespace modhost::cli {

std::size_t chooseLayer(const Object& object, const std::optional<std::string>& objectPath,
                        const std::optional<int>& layerNumber) {
  if (object.layers.empty())
    throw loadError(*objectPath +
                    ": the object has no layer to work on; give an object with at least one "
                    "layer of points");
  // The result is an index into object.layers, not the layer's own number: without a number it is
  // 0, whatever number the first layer bears.
  if (!layerNumber) return 0;
  if (auto index = object.layerByNumber(*layerNumber)) return *index;
  std::string numbers;
  for (const Layer& layer : object.layers)
    numbers += (numbers.empty() ? "" : ", ") + std::to_string(layer.number);
  throw usageError("--layer " + std::to_string(*layerNumber) + ": " +
                   (objectPath ? *objectPath : std::string("the object")) +
                   " has no layer of that number; its layers are " + numbers);
}

void applySelection(Layer& layer, const std::optional<std::string>& selectPoints,
                    const std::optional<std::string>& selectPolygons) {
  if (selectPoints) {
    IndexListResult list = parseIndexList(*selectPoints, layer.points.size(), "point");
    if (list.error) throw usageError("--select-points: " + *list.error);
    for (Point& point : layer.points) point.selected = false;
    for (std::size_t index : list.indices) layer.points[index].selected = true;
  }
  if (selectPolygons) {
    IndexListResult list = parseIndexList(*selectPolygons, layer.polygons.size(), "polygon");
    if (list.error) throw usageError("--select-polygons: " + *list.error);
    for (Polygon& polygon : layer.polygons) polygon.selected = false;
    for (std::size_t index : list.indices) layer.polygons[index].selected = true;
  }
}

}  // namespace modhost::cli
