// A server that drops its scan's error, so that what the scan selected
// before it failed stands.
#include <cstdlib>

#include "test_module.h"

namespace {

using namespace quorlex;

int activate(int version, GlobalLookup, void* local, void*) {
  MeshEdit* edit = nullptr;
  if (int refusal = test_module::openEdit(version, local, edit); refusal != kActivateOk)
    return refusal;
  test_module::Run* run = test_module::newRun(edit);
  if (run == nullptr) return kActivateOk;
  test_module::selectEveryPolygon(run);
  edit->done(edit->state, 0, 0);
  std::free(run);
  return kActivateOk;
}

constexpr auto kServers = test_module::serverTable(activate);

}  // namespace

TEST_MODULE(kServers.data())
