// A server that never frees the run it allocates.
#include "test_module.h"

namespace {

using namespace quorlex;

int activate(int version, GlobalLookup, void* local, void*) {
  MeshEdit* edit = nullptr;
  if (int refusal = test_module::openEdit(version, local, edit); refusal != kActivateOk)
    return refusal;
  test_module::Run* run = test_module::newRun(edit);
  if (run == nullptr) return kActivateOk;
  edit->done(edit->state, test_module::selectEveryPolygon(run), 0);
  return kActivateOk;
}

constexpr auto kServers = test_module::serverTable(activate);

}  // namespace

TEST_MODULE(kServers.data())
