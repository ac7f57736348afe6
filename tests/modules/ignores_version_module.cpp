// A server that never tests the version it is activated with.
#include "test_module.h"

namespace {

int activate(int, quorlex::GlobalLookup, void* local, void*) {
  return test_module::selectAll(local);
}

constexpr auto kServers = test_module::serverTable(activate);

}  // namespace

TEST_MODULE(kServers.data())
