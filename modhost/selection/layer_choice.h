// The layer a command works on and the starting selection given for it by
// --layer, --select-points and --select-polygons.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "command_line/index_list.h"
#include "object/object.h"

namespace modhost::cli {

// The index of the layer numbered `layerNumber`, or of the first layer;
// throws a usage error naming the object's layers when none has that number.
std::size_t chooseLayer(const Object& object, const std::optional<std::string>& objectPath,
                        const std::optional<int>& layerNumber);

// Replaces the selection of points and of polygons of `layer`, one of
// `object`'s, by the lists given, each only when given; a list may name
// surfaces, parts and selection sets (selection/selection_names.h). Throws a usage
// error for a malformed list or a name the layer does not hold.
void applySelection(const Object& object, Layer& layer,
                    const std::optional<IndexList>& selectPoints,
                    const std::optional<IndexList>& selectPolygons);

}  // namespace modhost::cli
