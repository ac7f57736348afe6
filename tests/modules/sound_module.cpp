// The sound module: every rule the validator checks kept.
#include "test_module.h"

TEST_MODULE(test_module::kServers.data())
