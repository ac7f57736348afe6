// A module that reads the byte after the terminating NUL of each polygon's
// surface name (getPolygonTag): memory no record of the host's holds.
#include <cstdlib>
#include <cstring>

#include "test_module.h"

namespace {

using namespace quorlex;

int readPastTag(void* userData, const PolygonInfo* polygon) {
  auto* run = static_cast<test_module::Run*>(userData);
  const char* tag = run->edit->getPolygonTag(run->edit->state, polygon->id, kSurfaceTag);
  if (tag != nullptr) {
    const char* volatile text = tag;
    run->visited += text[std::strlen(tag) + 1] != 0 ? 1 : 0;
  }
  return run->edit->selectPolygon(run->edit->state, polygon->id, 1);
}

int activate(int version, GlobalLookup, void* local, void*) {
  MeshEdit* edit = nullptr;
  if (int refusal = test_module::openEdit(version, local, edit); refusal != kActivateOk)
    return refusal;
  test_module::Run* run = test_module::newRun(edit);
  if (run == nullptr) return kActivateOk;
  edit->done(edit->state, edit->scanPolygons(edit->state, readPastTag, run, kForegroundLayer), 0);
  std::free(run);
  return kActivateOk;
}

constexpr auto kServers = test_module::serverTable(activate);

}  // namespace

TEST_MODULE(kServers.data())
