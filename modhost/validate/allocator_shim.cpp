#include "validate/allocator_shim.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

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
  // Installed, the shim is in <prefix>/lib/quorlex beside the module, and
  // modhost in <prefix>/bin; the build's own path is for the build tree.
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    std::filesystem::path installed =
        (program.parent_path() / ".." / "lib" / "quorlex" / MODHOST_FAILMALLOC_NAME)
            .lexically_normal();
    if (std::filesystem::is_regular_file(installed, error)) return installed.string();
  }
  return MODHOST_FAILMALLOC_PATH;
#else
  return "";
#endif
}

}  // namespace modhost::validate
