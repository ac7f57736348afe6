// The names of the module's eight servers, by which Modeler, scripts and
// hosts invoke its commands; the module's server table is built from them.
#pragma once

namespace quorlex {

inline constexpr const char* kAboutServer = "KZ-R_AboutQuorlex";
inline constexpr const char* kEveryOtherPolyOddServer = "KZ-R_SelectEveryOtherPoly_Odd";
inline constexpr const char* kEveryOtherPolyEvenServer = "KZ-R_SelectEveryOtherPoly_Even";
// These two do what their user names say, not what the server names say:
// "SelectPolygonsOfPoints" selects the points of the selected polygons, and
// "SelectPointsOfPolygons" the polygons of the selected points.
inline constexpr const char* kPolygonsOfPointsServer = "KZ-R_SelectPolygonsOfPoints";
inline constexpr const char* kPointsOfPolygonsServer = "KZ-R_SelectPointsOfPolygons";
inline constexpr const char* kWithSurfaceServer = "KZ-R_SelectWithSurface";
inline constexpr const char* kWithPartServer = "KZ-R_SelectWithPart";
inline constexpr const char* kWithSelectionSetServer = "KZ-R_SelectWithSelectionSet";

// All eight, in the order of the server table.
inline constexpr const char* const kServerNames[] = {
    kAboutServer,
    kEveryOtherPolyOddServer,
    kEveryOtherPolyEvenServer,
    kPolygonsOfPointsServer,
    kPointsOfPolygonsServer,
    kWithSurfaceServer,
    kWithPartServer,
    kWithSelectionSetServer,
};

}  // namespace quorlex
