#include "selection/layer_choice.h"

#include "command_line/cli_error.h"
#include "command_line/index_list.h"
#include "selection/selection_names.h"

namespace modhost::cli {

std::size_t chooseLayer(const Object& object, const std::optional<std::string>& objectPath,
                        const std::optional<int>& layerNumber) {
  if (object.layers.empty())
    throw loadError(*objectPath +
                    ": the object has no layer to work on; give an object with at least one "
                    "layer of points");
  if (!layerNumber) return 0;
  if (auto index = object.layerByNumber(*layerNumber)) return *index;
  std::string numbers;
  for (const Layer& layer : object.layers)
    numbers += (numbers.empty() ? "" : ", ") + std::to_string(layer.number);
  throw usageError("--layer " + std::to_string(*layerNumber) + ": " +
                   (objectPath ? *objectPath : std::string("the object")) +
                   " has no layer of that number; its layers are " + numbers);
}

void applySelection(const Object& object, Layer& layer,
                    const std::optional<IndexList>& selectPoints,
                    const std::optional<IndexList>& selectPolygons) {
  if (selectPoints) {
    IndexListResult list =
        resolveIndexList(*selectPoints, layer.pointCount(), "point", pointNames(object, layer));
    if (list.error) throw usageError("--select-points: " + *list.error);
    layer.selectAllPoints(false);
    for (std::size_t index : list.indices) layer.setPointSelected(index, true);
  }
  if (selectPolygons) {
    IndexListResult list = resolveIndexList(*selectPolygons, layer.polygonCount(), "polygon",
                                            polygonNames(object, layer));
    if (list.error) throw usageError("--select-polygons: " + *list.error);
    layer.selectAllPolygons(false);
    for (std::size_t index : list.indices) layer.setPolygonSelected(index, true);
  }
}

}  // namespace modhost::cli
