// The layer a command works on and the starting selection given for it by
// --layer, --select-points and --select-polygons.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "object/object.h"

namespace modhost::cli {

// The index of the layer numbered `layerNumber`, or of the first layer;
// throws a usage error naming the object's layers when none has that number.
std::size_t chooseLayer(const Object& object, const std::optional<std::string>& objectPath,
                        const std::optional<int>& layerNumber);

// Replaces the selection of points and of polygons by the lists given, each
// only when given; throws a usage error for a malformed list.
void applySelection(Layer& layer, const std::optional<std::string>& selectPoints,
                    const std::optional<std::string>& selectPolygons);

}  // namespace modhost::cli
