#include "about/about_server.h"

namespace quorlex {

// The panel itself is not built yet: the server only checks its version.
int activateAboutQuorlex(int version, GlobalLookup, void*, void*) {
  if (version != kCommandSequenceVersion) return kActivateBadVersion;
  return kActivateOk;
}

}  // namespace quorlex
