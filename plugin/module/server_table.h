// The module's server table, ended by an all-null entry.
#pragma once

#include "quorlex/module_descriptor.h"

namespace quorlex {

extern const ServerEntry serverTable[];

}  // namespace quorlex
