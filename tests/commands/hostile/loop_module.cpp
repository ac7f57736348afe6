// A module whose one server never returns.
#include "hostile_module.h"

namespace {

int loopForEver(int, quorlex::GlobalLookup, void*, void*) {
  volatile unsigned spin = 0;
  for (;;) spin = spin + 1u;
}

std::uintptr_t startModule() { return 0; }
void shutDownModule() {}

const quorlex::ServerEntry kServers[] = {
    {quorlex::kMeshDataEditClass, "Test_LoopForEver", loopForEver, hostile::kNoTags},
    {nullptr, nullptr, nullptr, nullptr}};

}  // namespace

HOSTILE_MODULE(startModule, shutDownModule, kServers)
