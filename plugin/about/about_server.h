// Activation of the About server.
#pragma once

#include "quorlex/module_descriptor.h"

namespace quorlex {

int activateAboutQuorlex(int version, GlobalLookup global, void* local, void* serverData);

}  // namespace quorlex
