// A module whose one server never returns.
#include "test_module.h"

namespace {

int loopForEver(int, quorlex::GlobalLookup, void*, void*) {
  volatile unsigned spin = 0;
  for (;;) spin = spin + 1u;
}

std::uintptr_t startModule() { return 0; }
void shutDownModule() {}

const quorlex::ServerEntry kServers[] = {
    {quorlex::kMeshDataEditClass, "Test_LoopForEver", loopForEver, test_module::kNoTags},
    {nullptr, nullptr, nullptr, nullptr}};

}  // namespace

TEST_MODULE_DESCRIPTOR(quorlex::ModDescriptor, quorlex::kModuleSyncCode, startModule,
                       shutDownModule, kServers)
