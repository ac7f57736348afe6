/*
 * Defines the lists once, so that the selection commands share them.
 */
#include "select/selection_lists.h"

namespace quorlex {

PointerList surfaceNames;
PointerList partNames;
PointerList selectionSetMaps;
PointerList selectionSetNames;

}  // namespace quorlex
