// Points of Polygons and Polygons of Points: replace one kind of selection
// by the elements of the other kind that belong to it.
#include "quorlex/mesh_records.h"
#include "select/selection_servers.h"

namespace quorlex {

namespace {

// Selects every point of each selected polygon; select errors are ignored.
int pointsOfPolygonsCallback(void* userData, const PolygonInfo* polygon) {
  const MeshEdit* edit = static_cast<const MeshEdit*>(userData);
  if ((polygon->flags & kSelectedFlag) == 0) return 0;
  for (std::int32_t i = 0; i < polygon->pointCount; ++i)
    edit->selectPoint(edit->state, polygon->points[i], 1);
  return 0;
}

// Selects the polygon at its first selected point and hands back the result.
int polygonsOfPointsCallback(void* userData, const PolygonInfo* polygon) {
  const MeshEdit* edit = static_cast<const MeshEdit*>(userData);
  for (std::int32_t i = 0; i < polygon->pointCount; ++i) {
    const PointInfo* point = edit->getPointInfo(edit->state, polygon->points[i]);
    if (point != nullptr && (point->flags & kSelectedFlag) != 0)
      return edit->selectPolygon(edit->state, polygon->id, 1);
  }
  return 0;
}

// Clears the selection to be built with `clearCommand`, then scans all
// polygons once with `callback`.
int convertSelection(int version, void* local, const char* clearCommand, PolygonScanFunc callback) {
  if (version != kCommandSequenceVersion) return kActivateBadVersion;
  if (local == nullptr) return kActivateNoLocal;
  const ModelerCommandContext* context = static_cast<const ModelerCommandContext*>(local);
  context->evaluate(context->hostData, clearCommand);
  MeshEdit* edit = context->beginEdit(kEditBeginArg0, kEditBeginArg1, kEditBeginMode);
  if (edit == nullptr) return kActivateNoLocal;
  int scanResult = edit->scanPolygons(edit->state, callback, edit, kForegroundLayer);
  edit->done(edit->state, scanResult, 0);
  return kActivateOk;
}

}  // namespace

int activateSelectPolygonsOfPoints(int version, GlobalLookup, void* local, void*) {
  return convertSelection(version, local, "SEL_POINT CLEAR", pointsOfPolygonsCallback);
}

int activateSelectPointsOfPolygons(int version, GlobalLookup, void* local, void*) {
  return convertSelection(version, local, "SEL_POLYGON CLEAR", polygonsOfPointsCallback);
}

}  // namespace quorlex
