// A descriptor in the 32-bit layout carried over to a 64-bit build: three
// 32-bit fields back to back before the pointers.
#include "test_module.h"

struct PackedDescriptor {
  std::uint32_t syncCode, descriptorVersion, platformCode;
  std::uintptr_t (*startup)();
  void (*shutdown)();
  const quorlex::ServerEntry* servers;
};

TEST_MODULE_DESCRIPTOR(PackedDescriptor, quorlex::kModuleSyncCode, test_module::startModule,
                       test_module::shutDownModule, test_module::kServers.data())
