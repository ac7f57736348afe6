// The names of the module's eight servers, by which Modeler, scripts and
// hosts invoke its commands; the module's server table is built from them.
#pragma once

#include "quorlex/language.h"

QUORLEX_BEGIN

QUORLEX_TEXT(kAboutServer, "KZ-R_AboutQuorlex");
QUORLEX_TEXT(kEveryOtherPolyOddServer, "KZ-R_SelectEveryOtherPoly_Odd");
QUORLEX_TEXT(kEveryOtherPolyEvenServer, "KZ-R_SelectEveryOtherPoly_Even");
// These two do what their user names say, not what the server names say:
// "SelectPolygonsOfPoints" selects the points of the selected polygons, and
// "SelectPointsOfPolygons" the polygons of the selected points.
QUORLEX_TEXT(kPolygonsOfPointsServer, "KZ-R_SelectPolygonsOfPoints");
QUORLEX_TEXT(kPointsOfPolygonsServer, "KZ-R_SelectPointsOfPolygons");
QUORLEX_TEXT(kWithSurfaceServer, "KZ-R_SelectWithSurface");
QUORLEX_TEXT(kWithPartServer, "KZ-R_SelectWithPart");
QUORLEX_TEXT(kWithSelectionSetServer, "KZ-R_SelectWithSelectionSet");

// All eight, in the order of the server table.
QUORLEX_CONSTANT_TABLE(const char*, kServerNames) = {
    kAboutServer,
    kEveryOtherPolyOddServer,
    kEveryOtherPolyEvenServer,
    kPolygonsOfPointsServer,
    kPointsOfPolygonsServer,
    kWithSurfaceServer,
    kWithPartServer,
    kWithSelectionSetServer,
};

QUORLEX_END
