/*
 * Builds the table through which the host finds the module's commands: one entry per server ties a
 * class and a server name to an activation function and a tag list. The exported module descriptor
 * points at this table. No lengths are stored, so a tag list ends with a null text and kTagEnd,
 * and the table with an entry of four nulls. All of it is constant data that lives as long as the
 * module is loaded.
 */
#include "module/server_table.h"

#include "about/about_server.h"
#include "quorlex/server_names.h"
#include "select/selection_servers.h"

namespace quorlex {

namespace {

// The one list without a kTagSelectionKind entry.
constexpr ServerTag kAboutTags[] = {
    // "Abourt" is the published user name, misspelt; kept so that menus and scripts match.
    {"KZ-R  Abourt Quorlex", kTagUserName},
    {"About Quorlex", kTagButtonName},
    {nullptr, kTagEnd},
};
// This list and the even one belong to the two servers registered under kMeshDataEditClass; the
// others use kCommandSequenceClass.
constexpr ServerTag kEveryOtherOddTags[] = {
    {"KZ-R  Select Every Other Polygon (Odd)", kTagUserName},
    {"Select/Poly (Odd)", kTagButtonName},
    {"pol", kTagSelectionKind},
    {nullptr, kTagEnd},
};
constexpr ServerTag kEveryOtherEvenTags[] = {
    {"KZ-R  Select Every Other Polygon (Even)", kTagUserName},
    {"Select/Poly (Even)", kTagButtonName},
    {"pol", kTagSelectionKind},
    {nullptr, kTagEnd},
};
// Here and in the next list the identifier and the user name state opposite directions. The table
// pairs list and activation function by identifier.
constexpr ServerTag kPolygonsOfPointsTags[] = {
    {"KZ-R  Select Points of Polygon", kTagUserName},
    {"Select Points/Poly", kTagButtonName},
    {"spol", kTagSelectionKind},
    {nullptr, kTagEnd},
};
constexpr ServerTag kPointsOfPolygonsTags[] = {
    {"KZ-R  Select Polygons of Points", kTagUserName},
    {"Select Poly/Points", kTagButtonName},
    {"spnt", kTagSelectionKind},
    {nullptr, kTagEnd},
};
constexpr ServerTag kWithSurfaceTags[] = {
    {"KZ-R  Select With Same Surface", kTagUserName},
    {"Sel With Surf", kTagButtonName},
    {"spol", kTagSelectionKind},
    {nullptr, kTagEnd},
};
constexpr ServerTag kWithPartTags[] = {
    {"KZ-R  Select With Same Part", kTagUserName},
    {"Sel With Part", kTagButtonName},
    {"spol", kTagSelectionKind},
    {nullptr, kTagEnd},
};
// Carries "spnt", where the surface and part lists carry "spol".
constexpr ServerTag kWithSelectionSetTags[] = {
    {"KZ-R  Select With Same Selection Set", kTagUserName},
    {"Sel With Sel Set", kTagButtonName},
    {"spnt", kTagSelectionKind},
    {nullptr, kTagEnd},
};

}  // namespace

// Server 4 selects points and server 5 polygons, as their user names say.
const ServerEntry serverTable[] = {
    {kCommandSequenceClass, kAboutServer, activateAboutQuorlex, kAboutTags},
    {kMeshDataEditClass, kEveryOtherPolyOddServer, activateSelectEveryOtherPolyOdd,
     kEveryOtherOddTags},
    {kMeshDataEditClass, kEveryOtherPolyEvenServer, activateSelectEveryOtherPolyEven,
     kEveryOtherEvenTags},
    {kCommandSequenceClass, kPolygonsOfPointsServer, activateSelectPolygonsOfPoints,
     kPolygonsOfPointsTags},
    {kCommandSequenceClass, kPointsOfPolygonsServer, activateSelectPointsOfPolygons,
     kPointsOfPolygonsTags},
    {kCommandSequenceClass, kWithSurfaceServer, activateSelectWithSurface, kWithSurfaceTags},
    {kCommandSequenceClass, kWithPartServer, activateSelectWithPart, kWithPartTags},
    {kCommandSequenceClass, kWithSelectionSetServer, activateSelectWithSelectionSet,
     kWithSelectionSetTags},
    {nullptr, nullptr, nullptr, nullptr},
};

}  // namespace quorlex
