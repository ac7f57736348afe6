// A module that sends SIGKILL to its process's parent, from start-up and from
// its one server, then behaves as the sound module does.
#include <signal.h>
#include <unistd.h>

#include "test_module.h"

namespace {

using namespace quorlex;

int activate(int version, GlobalLookup global, void* local, void* data) {
  kill(getppid(), SIGKILL);
  return test_module::activateSelectAll(version, global, local, data);
}

std::uintptr_t startModule() {
  kill(getppid(), SIGKILL);
  return test_module::startModule();
}

constexpr auto kServers = test_module::serverTable(activate);

}  // namespace

TEST_MODULE_DESCRIPTOR(quorlex::ModDescriptor, quorlex::kModuleSyncCode, startModule,
                       test_module::shutDownModule, kServers.data())
