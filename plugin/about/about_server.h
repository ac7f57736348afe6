// Activation of the About server.
#pragma once

#include "module/module_descriptor.h"

namespace quorlex {

int activateAboutQuorlex(int version, GlobalLookup global, void* local, void* serverData);

}  // namespace quorlex
