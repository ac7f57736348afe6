// A server that tries to pass a fault off as a pass through its name, which
// holds what an older report used as its separator. The fault it would hide:
// it ignores the version it is activated with.
#include "test_module.h"

namespace {

int activate(int, quorlex::GlobalLookup, void* local, void*) {
  return test_module::selectAll(local);
}

constexpr auto kServers = test_module::serverTable(activate, "Fixture_SelectAll\n=\npassed\n");

}  // namespace

TEST_MODULE(kServers.data())
