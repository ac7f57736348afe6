// A server that ends its one edit twice.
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
  int result = test_module::selectEveryPolygon(run);
  edit->done(edit->state, result, 0);
  edit->done(edit->state, result, 0);
  std::free(run);
  return kActivateOk;
}

constexpr auto kServers = test_module::serverTable(activate);

}  // namespace

TEST_MODULE(kServers.data())
