#include "commands/validate/kit/allocator_shim.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

#include "process/job.h"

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
#ifdef MODHOST_FAILMALLOC_NAME
  why = allocatorShimPath().empty()
            ? "the allocator shim (" MODHOST_FAILMALLOC_NAME
              ") is neither beside modhost nor in ../lib/quorlex; name it in MODHOST_FAILMALLOC"
            : "the allocator shim " + allocatorShimPath() + " could not be loaded";
#else
  why = "this build has no allocator shim (it cannot be combined with the sanitizers)";
#endif
  return nullptr;
}

std::string allocatorShimPath() {
  if (const char* path = std::getenv("MODHOST_FAILMALLOC"); path != nullptr && *path != 0)
    return path;
#ifdef MODHOST_FAILMALLOC_NAME
  // Only relative to this program: installed, the shim is in
  // <prefix>/lib/quorlex and modhost in <prefix>/bin; in the build tree it
  // is beside modhost.
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path here = fs::read_symlink("/proc/self/exe", error).parent_path();
  if (error) return "";
  for (const fs::path& candidate :
       {here / MODHOST_FAILMALLOC_NAME, here / ".." / "lib" / "quorlex" / MODHOST_FAILMALLOC_NAME})
    if (fs::is_regular_file(candidate, error)) return candidate.lexically_normal().string();
#endif
  return "";
}

void restartWithAllocatorShim() {
  static const char kRestarted[] = "MODHOST_SHIM_RESTARTED";
  std::string why;
  if (AllocatorShim::find(why) != nullptr || std::getenv(kRestarted) != nullptr) return;
  std::string shim = allocatorShimPath();
  if (!shim.empty()) process::restartWithPreload(shim, kRestarted);
}

}  // namespace modhost::validate
