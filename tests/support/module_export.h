// The descriptor of a test module: _mod_descrip, the one symbol a host looks
// up. ELF builds export it by visibility (and by the version script where a
// module has one), Windows builds by their .def file alone.
#pragma once

#include "quorlex/module_descriptor.h"

#ifdef _WIN32
#define TEST_MODULE_EXPORT
#else
#define TEST_MODULE_EXPORT __attribute__((visibility("default")))
#endif

// Defines _mod_descrip as a `Type` (quorlex::ModDescriptor, or a layout of
// a test's own with the same fields) with the sync code `sync`.
#define TEST_MODULE_DESCRIPTOR(Type, sync, startup, shutdown, servers)                        \
  extern "C" {                                                                                \
  TEST_MODULE_EXPORT extern const Type _mod_descrip;                                          \
  const Type _mod_descrip = {                                                                 \
      sync, quorlex::kDescriptorVersion, quorlex::kPlatformCode, startup, shutdown, servers}; \
  }
