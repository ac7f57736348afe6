// The named items of --select-points and --select-polygons, resolved on the
// layer chosen: polygons by surface:NAME and part:NAME, points by set:NAME
// (a selection set, a PICK map), surface:NAME and part:NAME (the points of
// those polygons). A name no element of the layer carries is an error that
// offers the layer's nearest name.
#pragma once

#include "command_line/index_list.h"
#include "object/object.h"

namespace modhost::cli {

NamedItemResolver polygonNames(const Object& object, const Layer& layer);
NamedItemResolver pointNames(const Object& object, const Layer& layer);

}  // namespace modhost::cli
