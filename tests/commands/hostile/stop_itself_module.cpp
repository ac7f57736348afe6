// A module whose one server stops its own process (SIGSTOP).
#include <signal.h>

#include "hostile_module.h"

namespace {

int stopItself(int, quorlex::GlobalLookup, void*, void*) {
  raise(SIGSTOP);
  return quorlex::kActivateOk;
}

std::uintptr_t startModule() { return 0; }
void shutDownModule() {}

const quorlex::ServerEntry kServers[] = {
    {quorlex::kMeshDataEditClass, "Test_StopItself", stopItself, hostile::kNoTags},
    {nullptr, nullptr, nullptr, nullptr}};

}  // namespace

HOSTILE_MODULE(startModule, shutDownModule, kServers)
