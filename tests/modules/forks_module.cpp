// A server that leaves a grandchild behind, which outlives the activation
// holding every descriptor.
#include <unistd.h>

#include "test_module.h"

namespace {

int activate(int version, quorlex::GlobalLookup global, void* local, void* serverData) {
  static bool forked = false;
  if (!forked && fork() == 0) {
    sleep(120);
    _exit(0);
  }
  forked = true;
  return test_module::activateSelectAll(version, global, local, serverData);
}

constexpr auto kServers = test_module::serverTable(activate);

}  // namespace

TEST_MODULE(kServers.data())
