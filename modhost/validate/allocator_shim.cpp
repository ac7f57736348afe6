#include "validate/allocator_shim.h"

#include <dlfcn.h>

#include <cstdlib>

namespace modhost::validate {

namespace {

template <typename F>
bool bind(F& target, const char* name) {
  target = reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
  return target != nullptr;
}

}  // namespace

const AllocatorShim* AllocatorShim::find(std::string& why) {
  static AllocatorShim shim;
  static const bool found = [] {
    int (*active)() = nullptr;
    return bind(active, "failMallocActive") && active() != 0 &&
           bind(shim.setRange_, "failMallocSetRange") && bind(shim.arm_, "failMallocArm") &&
           bind(shim.disarm_, "failMallocDisarm") && bind(shim.count_, "failMallocCount") &&
           bind(shim.liveBlocks_, "failMallocLiveBlocks");
  }();
  if (found) return &shim;
#ifdef MODHOST_FAILMALLOC_PATH
  why = "the allocator shim is not loaded in this process (preload it: LD_PRELOAD=" +
        allocatorShimPath() + ")";
#else
  why = "this build has no allocator shim (it cannot be combined with the sanitizers)";
#endif
  return nullptr;
}

std::string allocatorShimPath() {
  if (const char* path = std::getenv("MODHOST_FAILMALLOC"); path != nullptr && *path != 0)
    return path;
#ifdef MODHOST_FAILMALLOC_PATH
  return MODHOST_FAILMALLOC_PATH;
#else
  return "";
#endif
}

}  // namespace modhost::validate
