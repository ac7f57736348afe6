// A module whose one server writes up to 1 GiB into every descriptor above
// the standard three, as a module that found its host's pipes would.
#include <unistd.h>

#include <cstring>

#include "test_module.h"

namespace {

int flood(int, quorlex::GlobalLookup, void*, void*) {
  static char block[1 << 16];
  std::memset(block, 'x', sizeof block);
  for (int round = 0; round < (1 << 30) / int(sizeof block); ++round)
    for (int fd = 3; fd < 64; ++fd)
      if (write(fd, block, sizeof block) < 0) continue;
  return quorlex::kActivateOk;
}

std::uintptr_t startModule() { return 0; }
void shutDownModule() {}

const quorlex::ServerEntry kServers[] = {
    {quorlex::kMeshDataEditClass, "Test_Flood", flood, test_module::kNoTags},
    {nullptr, nullptr, nullptr, nullptr}};

}  // namespace

TEST_MODULE_DESCRIPTOR(quorlex::ModDescriptor, quorlex::kModuleSyncCode, startModule,
                       shutDownModule, kServers)
