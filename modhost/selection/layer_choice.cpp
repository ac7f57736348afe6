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
  // Marked straight into the layer's flags: a usage error ends the command,
  // so a list refused half-way leaves nothing that is used.
  if (selectPoints)
    if (auto error = markIndexList(*selectPoints, layer.pointSelectionToWrite(), "point",
                                   pointNames(object, layer)))
      throw usageError("--select-points: " + *error);
  if (selectPolygons)
    if (auto error = markIndexList(*selectPolygons, layer.polygonSelectionToWrite(), "polygon",
                                   polygonNames(object, layer)))
      throw usageError("--select-polygons: " + *error);
}

}  // namespace modhost::cli
