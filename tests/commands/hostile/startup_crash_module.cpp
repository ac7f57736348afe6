// A module whose start-up writes through a null pointer.
#include "hostile_module.h"

namespace {

int neverRun(int, quorlex::GlobalLookup, void*, void*) { return quorlex::kActivateOk; }

std::uintptr_t startModule() {
  *static_cast<volatile int*>(nullptr) = 1;
  return 0;
}
void shutDownModule() {}

const quorlex::ServerEntry kServers[] = {
    {quorlex::kMeshDataEditClass, "Test_NeverRun", neverRun, hostile::kNoTags},
    {nullptr, nullptr, nullptr, nullptr}};

}  // namespace

HOSTILE_MODULE(startModule, shutDownModule, kServers)
