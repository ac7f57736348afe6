// A module that reads the item before the start of each polygon's point
// list (points[-1]): memory no record of the host's holds.
#include <cstdlib>

#include "test_module.h"

namespace {

using namespace quorlex;

int readBeforePoints(void* userData, const PolygonInfo* polygon) {
  auto* run = static_cast<test_module::Run*>(userData);
  const PointId* volatile points = polygon->points;
  run->visited += points[-1] != nullptr ? 1 : 0;
  return run->edit->selectPolygon(run->edit->state, polygon->id, 1);
}

int activate(int version, GlobalLookup, void* local, void*) {
  MeshEdit* edit = nullptr;
  if (int refusal = test_module::openEdit(version, local, edit); refusal != kActivateOk)
    return refusal;
  test_module::Run* run = test_module::newRun(edit);
  if (run == nullptr) return kActivateOk;
  edit->done(edit->state, edit->scanPolygons(edit->state, readBeforePoints, run, kForegroundLayer),
             0);
  std::free(run);
  return kActivateOk;
}

constexpr auto kServers = test_module::serverTable(activate);

}  // namespace

TEST_MODULE(kServers.data())
