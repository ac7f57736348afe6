// Activation functions of the seven selection servers.
#pragma once

#include "quorlex/module_descriptor.h"

namespace quorlex {

// This variant gives state 0 to the first polygon it processes and the Even one gives 1; both take
// local as the function that begins the edit.
int activateSelectEveryOtherPolyOdd(int version, GlobalLookup global, void* local,
                                    void* serverData);
int activateSelectEveryOtherPolyEven(int version, GlobalLookup global, void* local,
                                     void* serverData);
// From here on, local is a ModelerCommandContext, and an edit that was begun ends in kActivateOk
// even when its scan failed.
int activateSelectPolygonsOfPoints(int version, GlobalLookup global, void* local, void* serverData);
int activateSelectPointsOfPolygons(int version, GlobalLookup global, void* local, void* serverData);
int activateSelectWithSurface(int version, GlobalLookup global, void* local, void* serverData);
int activateSelectWithPart(int version, GlobalLookup global, void* local, void* serverData);
int activateSelectWithSelectionSet(int version, GlobalLookup global, void* local, void* serverData);

}  // namespace quorlex
