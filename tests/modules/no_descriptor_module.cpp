// The sound module with no descriptor to find: the fault is in its link,
// which exports nothing (exports_none.map, or no export directory on
// Windows).
#include "test_module.h"

TEST_MODULE(test_module::kServers.data())
