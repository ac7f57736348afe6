// A module whose _mod_descrip is no descriptor record but a 4-byte word that
// holds only the sync code, so a host that reads the record reads past its end.
#include <cstdint>

#include "test_module.h"

extern "C" {
TEST_MODULE_EXPORT extern const std::uint32_t _mod_descrip;
const std::uint32_t _mod_descrip = quorlex::kModuleSyncCode;
}
