// A module whose one server stops its own process (SIGSTOP).
#include <signal.h>

#include "test_module.h"

namespace {

int stopItself(int, quorlex::GlobalLookup, void*, void*) {
  raise(SIGSTOP);
  return quorlex::kActivateOk;
}

std::uintptr_t startModule() { return 0; }
void shutDownModule() {}

const quorlex::ServerEntry kServers[] = {
    {quorlex::kMeshDataEditClass, "Test_StopItself", stopItself, test_module::kNoTags},
    {nullptr, nullptr, nullptr, nullptr}};

}  // namespace

TEST_MODULE_DESCRIPTOR(quorlex::ModDescriptor, quorlex::kModuleSyncCode, startModule,
                       shutDownModule, kServers)
