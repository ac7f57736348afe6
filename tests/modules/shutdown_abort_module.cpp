// A module whose one server returns at once, and whose shut-down aborts.
#include <cstdlib>

#include "test_module.h"

namespace {

int returnAtOnce(int, quorlex::GlobalLookup, void*, void*) { return quorlex::kActivateOk; }

std::uintptr_t startModule() { return 0; }
void shutDownModule() { std::abort(); }

const quorlex::ServerEntry kServers[] = {
    {quorlex::kMeshDataEditClass, "Test_ReturnAtOnce", returnAtOnce, test_module::kNoTags},
    {nullptr, nullptr, nullptr, nullptr}};

}  // namespace

TEST_MODULE_DESCRIPTOR(quorlex::ModDescriptor, quorlex::kModuleSyncCode, startModule,
                       shutDownModule, kServers)
