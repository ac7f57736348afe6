// The object the validator uses when none is given.
#pragma once

#include "object/object.h"

namespace modhost::validate {

// A unit cube (points 0-7, six quads) with surfaces "Green", "Blue", "Red",
// parts "Walls" and "Lid", and the selection sets "Top" {4,5,6,7}, "NegZ"
// {0,1,4,5} and "Diagonal" {0,2,6}; plus a lone point 8 in "Top" and an
// untagged triangle. Polygons 1 (Blue, Walls) and 5 (Green, Lid) and point 0
// (in "NegZ" and "Diagonal") are selected, so that every selection command
// has work to do and the selection-set command shows its menu.
Object builtinObject();

}  // namespace modhost::validate
