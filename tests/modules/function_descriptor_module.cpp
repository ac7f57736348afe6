// A module whose _mod_descrip is a function, not the descriptor record.
#include "test_module.h"

extern "C" TEST_MODULE_EXPORT void _mod_descrip() {}
