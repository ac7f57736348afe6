/*
 * Builds the floor servers and the activation functions behind them. floorServer takes the scan
 * pattern and the class at run time, and floorFunction turns that choice into one of six instances
 * of activateFloor, so the timed code does not test either. The scan callbacks add the masked
 * flags to `selectedSeen`, which all instances share and nothing resets.
 */
#include "floor_servers.h"

#include "quorlex/mesh_records.h"
#include "quorlex/module_descriptor.h"

namespace quorlex_bench {

namespace {

using quorlex::MeshEdit;

unsigned long selectedSeen = 0;

int readPolygonFlag(void* userData, const quorlex::PolygonInfo* polygon) {
  *static_cast<unsigned long*>(userData) += polygon->flags & quorlex::kSelectedFlag;
  return 0;
}

int readPointFlag(void* userData, const quorlex::PointInfo* point) {
  *static_cast<unsigned long*>(userData) += point->flags & quorlex::kSelectedFlag;
  return 0;
}

template <FloorScans Scans, bool Sequence>
int activateFloor(int, quorlex::GlobalLookup, void* local, void*) {
  if (local == nullptr) return quorlex::kActivateNoLocal;
  MeshEdit* edit = nullptr;
  // `local` is a command context in the one class and the edit-begin function itself in the other,
  // so `Sequence` has to match the server's class.
  if constexpr (Sequence) {
    auto* context = static_cast<const quorlex::ModelerCommandContext*>(local);
    edit = context->beginEdit(quorlex::kEditBeginArg0, quorlex::kEditBeginArg1,
                              quorlex::kEditBeginMode);
  } else {
    edit = reinterpret_cast<quorlex::EditBeginFunc>(local)(
        quorlex::kEditBeginArg0, quorlex::kEditBeginArg1, quorlex::kEditBeginMode);
  }
  if (edit == nullptr) return quorlex::kActivateNoLocal;
  const int scans = Scans == FloorScans::kPolygonsOnce ? 1 : 2;
  int result = 0;
  // A nonzero result stops the second scan and is handed to `done`, which is called for every edit
  // that was begun.
  for (int i = 0; i < scans && result == 0; ++i) {
    if constexpr (Scans == FloorScans::kPointsTwice)
      result =
          edit->scanPoints(edit->state, readPointFlag, &selectedSeen, quorlex::kForegroundLayer);
    else
      result = edit->scanPolygons(edit->state, readPolygonFlag, &selectedSeen,
                                  quorlex::kForegroundLayer);
  }
  edit->done(edit->state, result, 0);
  return quorlex::kActivateOk;
}

template <bool Sequence>
quorlex::ActivateFunc floorFunction(FloorScans scans) {
  // The returned function carries no data of its own, so each pattern needs its own instance.
  switch (scans) {
    case FloorScans::kPolygonsOnce:
      return activateFloor<FloorScans::kPolygonsOnce, Sequence>;
    case FloorScans::kPolygonsTwice:
      return activateFloor<FloorScans::kPolygonsTwice, Sequence>;
    case FloorScans::kPointsTwice:
      return activateFloor<FloorScans::kPointsTwice, Sequence>;
  }
  return nullptr;
}

}  // namespace

modhost::ServerInfo floorServer(FloorScans scans, const std::string& serverClass) {
  modhost::ServerInfo server;
  server.serverClass = serverClass;
  server.name = "BenchFloor";
  bool sequence = serverClass == quorlex::kCommandSequenceClass;
  server.activate = sequence ? floorFunction<true>(scans) : floorFunction<false>(scans);
  return server;
}

unsigned long floorSelectedSeen() { return selectedSeen; }

}  // namespace quorlex_bench
