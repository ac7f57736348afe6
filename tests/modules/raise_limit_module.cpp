// A module whose one server lifts its process's address-space limit (as
// root could, with CAP_SYS_RESOURCE) and aborts when that works.
#include <sys/resource.h>

#include <cstdlib>

#include "test_module.h"

namespace {

int liftLimit(int, quorlex::GlobalLookup, void*, void*) {
  rlimit none{RLIM_INFINITY, RLIM_INFINITY};
  if (setrlimit(RLIMIT_AS, &none) == 0) std::abort();
  return quorlex::kActivateOk;
}

std::uintptr_t startModule() { return 0; }
void shutDownModule() {}

const quorlex::ServerEntry kServers[] = {
    {quorlex::kMeshDataEditClass, "Test_LiftLimit", liftLimit, test_module::kNoTags},
    {nullptr, nullptr, nullptr, nullptr}};

}  // namespace

TEST_MODULE_DESCRIPTOR(quorlex::ModDescriptor, quorlex::kModuleSyncCode, startModule,
                       shutDownModule, kServers)
