// The object the validator uses when none is given.
#pragma once

#include "object/object.h"

namespace modhost::validate {

// The shared cube (object/cube.h: points 0-7, six quads with surfaces and
// parts, the selection sets "Top", "NegZ" and "Diagonal") in layer 1, plus
// a lone point 8 in "Top" and an untagged triangle. Polygons 1 (Blue, Walls) and 5 (Green, Lid) and
// point 0 (in "NegZ" and "Diagonal") are selected, so that every selection command has work to do
// and the selection-set command shows its menu.
Object builtinObject();

}  // namespace modhost::validate
