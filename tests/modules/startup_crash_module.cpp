// A module whose start-up writes through a null pointer.
#include "test_module.h"

namespace {

int neverRun(int, quorlex::GlobalLookup, void*, void*) { return quorlex::kActivateOk; }

std::uintptr_t startModule() {
  *static_cast<volatile int*>(nullptr) = 1;
  return 0;
}
void shutDownModule() {}

const quorlex::ServerEntry kServers[] = {
    {quorlex::kMeshDataEditClass, "Test_NeverRun", neverRun, test_module::kNoTags},
    {nullptr, nullptr, nullptr, nullptr}};

}  // namespace

TEST_MODULE_DESCRIPTOR(quorlex::ModDescriptor, quorlex::kModuleSyncCode, startModule,
                       shutDownModule, kServers)
