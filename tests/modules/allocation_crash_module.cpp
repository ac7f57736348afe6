// A server that never tests what malloc returns, and writes through null
// when memory runs out.
#include <cstdlib>

#include "test_module.h"

namespace {

using namespace quorlex;

int activate(int version, GlobalLookup, void* local, void*) {
  MeshEdit* edit = nullptr;
  if (int refusal = test_module::openEdit(version, local, edit); refusal != kActivateOk)
    return refusal;
  auto* run = static_cast<test_module::Run*>(std::malloc(sizeof(test_module::Run)));
  run->edit = edit;
  run->visited = 0;
  edit->done(edit->state, test_module::selectEveryPolygon(run), 0);
  std::free(run);
  return kActivateOk;
}

constexpr auto kServers = test_module::serverTable(activate);

}  // namespace

TEST_MODULE(kServers.data())
