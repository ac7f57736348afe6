// The module-level lists the selection commands gather into. Constructed
// when the module is loaded, destroyed when it is unloaded, and empty
// whenever no command runs.
#pragma once

#include "select/pointer_list.h"

namespace quorlex {

extern PointerList surfaceNames;       // owns copies of "SURF" tag strings
extern PointerList partNames;          // owns copies of "PART" tag strings
extern PointerList selectionSetMaps;   // host's map handles; owns nothing
extern PointerList selectionSetNames;  // owns copies of the sets' names

}  // namespace quorlex
