// A server that copes with its scan failing early, but writes through null
// when the scan fails after its third element: a crash that only the later
// positions of a scan-fault sweep meet.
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
  int scanned = test_module::selectEveryPolygon(run);
  if (scanned != 0 && run->visited >= 3) {
    volatile int* volatile nowhere = nullptr;
    *nowhere = run->visited;
  }
  edit->done(edit->state, scanned, 0);
  std::free(run);
  return kActivateOk;
}

constexpr auto kServers = test_module::serverTable(activate);

}  // namespace

TEST_MODULE(kServers.data())
