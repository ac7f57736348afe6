// The shared skeleton of the hostile fixture modules: each file beside this
// one is a module with one way of misbehaving, and says which in its first
// line. A module defines QUORLEX_HOSTILE_SERVERS (its server table) and its
// start-up and shut-down, then includes this at its end.
#pragma once

#include <cstdint>

#include "quorlex/module_descriptor.h"
#include "support/module_export.h"

namespace hostile {

// One server of class "MeshDataEdit" with no tags.
inline constexpr quorlex::ServerTag kNoTags[] = {{nullptr, quorlex::kTagEnd}};

}  // namespace hostile

#define HOSTILE_MODULE(startup, shutdown, servers)                                            \
  TEST_MODULE_DESCRIPTOR(quorlex::ModDescriptor, quorlex::kModuleSyncCode, startup, shutdown, \
                         servers)
