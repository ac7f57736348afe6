// The one exported symbol, _mod_descrip, and start-up and shut-down.
#include "quorlex/module_descriptor.h"

#include "module/server_table.h"

namespace quorlex {

namespace {

// The value is not an address; nothing in the module reads it.
std::uintptr_t startModule() { return kStartupResult; }

// The module-level objects are set up at load and released at unload, so
// there is nothing to do here.
void shutDownModule() {}

}  // namespace

}  // namespace quorlex

extern "C" {

#if defined(_WIN32)
__declspec(dllexport)
#else
__attribute__((visibility("default")))
#endif
    extern const quorlex::ModDescriptor _mod_descrip;

const quorlex::ModDescriptor _mod_descrip = {
    quorlex::kModuleSyncCode, quorlex::kDescriptorVersion, quorlex::kPlatformCode,
    quorlex::startModule,     quorlex::shutDownModule,     quorlex::serverTable,
};
}
