// `modhost info --list polygons|points`: every element of a layer, one a
// line (or one JSON object each): a polygon's index, type, point count,
// selection, surface and part; a point's index, selection, position and
// selection sets.
#pragma once

#include <ostream>

#include "console/json_writer.h"
#include "object/object.h"

namespace modhost::cli {

enum class ElementKind { kPolygons, kPoints };

void printElementList(std::ostream& out, const Object& object, const Layer& layer,
                      ElementKind kind);
// The layer's elements as a JSON array, at the writer's current place.
void writeElementList(JsonWriter& json, const Object& object, const Layer& layer, ElementKind kind);

}  // namespace modhost::cli
