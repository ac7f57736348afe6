// A descriptor whose sync code differs from the right one by one bit.
#include "test_module.h"

TEST_MODULE_DESCRIPTOR(quorlex::ModDescriptor, quorlex::kModuleSyncCode ^ 0x00010000,
                       test_module::startModule, test_module::shutDownModule,
                       test_module::kServers.data())
