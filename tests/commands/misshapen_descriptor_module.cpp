// A module whose _mod_descrip is not the descriptor record: with
// FIXTURE_FUNCTION_DESCRIPTOR a function, otherwise a 4-byte word that holds
// only the sync code, so a host that reads the record reads past its end.
#include <cstdint>

#include "quorlex/module_descriptor.h"

#define FIXTURE_EXPORT __attribute__((visibility("default")))

extern "C" {
#ifdef FIXTURE_FUNCTION_DESCRIPTOR
FIXTURE_EXPORT void _mod_descrip() {}
#else
FIXTURE_EXPORT extern const std::uint32_t _mod_descrip;
const std::uint32_t _mod_descrip = quorlex::kModuleSyncCode;
#endif
}
