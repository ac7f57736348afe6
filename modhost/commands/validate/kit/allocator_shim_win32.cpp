// The Windows host's allocator shim: the import-table hooks linked into
// modhost.exe (failmalloc/iat_fail_malloc_win32.cpp), always there, so
// nothing is preloaded into the checks' processes.
#include "commands/validate/kit/allocator_shim.h"
#include "failmalloc/fail_malloc.h"

namespace modhost::validate {

const AllocatorShim* AllocatorShim::find(std::string&) {
  static AllocatorShim shim = [] {
    AllocatorShim linked;
    linked.setRange_ = failMallocSetRange;
    linked.arm_ = failMallocArm;
    linked.disarm_ = failMallocDisarm;
    linked.count_ = failMallocCount;
    linked.liveBlocks_ = failMallocLiveBlocks;
    return linked;
  }();
  return &shim;
}

// Nothing to preload: the hooks are part of this program.
std::string allocatorShimPath() { return ""; }
void restartWithAllocatorShim() {}

}  // namespace modhost::validate
