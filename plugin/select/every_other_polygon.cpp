// Every Other Polygon (Odd, Even): of the selected polygons in scan order,
// or of all polygons when none is selected, every other one stays selected.
#include <cstdint>

#include "quorlex/mesh_records.h"
#include "select/selection_servers.h"

namespace quorlex {

namespace {

// Carried from the routine to the scan callback. parityFlag holds the state
// given to the polygon processed last.
std::int32_t parityFlag = 1;
std::int32_t selectedPolygonCount = 0;

int everyOtherPolygonCallback(void* userData, const PolygonInfo* polygon) {
  const MeshEdit* edit = static_cast<const MeshEdit*>(userData);
  if ((polygon->flags & kSelectedFlag) == 0 && selectedPolygonCount != 0) return 0;
  parityFlag = parityFlag == 0 ? 1 : 0;
  return edit->selectPolygon(edit->state, polygon->id, parityFlag);
}

int selectEveryOtherPolygon(int version, GlobalLookup, void* local, void*, bool parity) {
  parityFlag = parity ? 1 : 0;
  if (version != kMeshDataEditVersion) return kActivateBadVersion;
  if (local == nullptr) return kActivateNoLocal;
  MeshEdit* edit =
      reinterpret_cast<EditBeginFunc>(local)(kEditBeginArg0, kEditBeginArg1, kEditBeginMode);
  if (edit == nullptr) return kActivateNoLocal;
  selectedPolygonCount = edit->countPolygons(edit->state, kForegroundLayer, kSelectedOnly);
  int scanResult =
      edit->scanPolygons(edit->state, everyOtherPolygonCallback, edit, kForegroundLayer);
  edit->done(edit->state, scanResult, 0);
  return kActivateOk;
}

}  // namespace

int activateSelectEveryOtherPolyOdd(int version, GlobalLookup global, void* local,
                                    void* serverData) {
  return selectEveryOtherPolygon(version, global, local, serverData, true);
}

int activateSelectEveryOtherPolyEven(int version, GlobalLookup global, void* local,
                                     void* serverData) {
  return selectEveryOtherPolygon(version, global, local, serverData, false);
}

}  // namespace quorlex
