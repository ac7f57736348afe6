#include "validate/allocator_shim.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern char** environ;

namespace modhost::validate {

namespace {

template <typename F>
bool bind(F& target, const char* name) {
  // RTLD_DEFAULT searches the libraries loaded globally, which include preloaded ones; a missing
  // name leaves target null.
  target = reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
  return target != nullptr;
}

}  // namespace

const AllocatorShim* AllocatorShim::find(std::string& why) {
  static AllocatorShim shim;
  // Runs once per process, so later calls repeat the first answer. The shim counts as found only
  // if it reports itself active and all five functions bind.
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
  // Without the program's own path the candidates below would be relative to the current
  // directory.
  if (error) return "";
  for (const fs::path& candidate :
       {here / MODHOST_FAILMALLOC_NAME, here / ".." / "lib" / "quorlex" / MODHOST_FAILMALLOC_NAME})
    if (fs::is_regular_file(candidate, error)) return candidate.lexically_normal().string();
#endif
  return "";
}

void restartWithAllocatorShim() {
  // The variable that marks the second start, so that a shim that cannot be
  // loaded does not restart the program for ever.
  static const char kRestarted[] = "MODHOST_SHIM_RESTARTED";
  std::string why;
  if (AllocatorShim::find(why) != nullptr || std::getenv(kRestarted) != nullptr) return;
  std::string shim = allocatorShimPath();
  if (shim.empty()) return;
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  std::string line((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  for (std::size_t start = 0; start < line.size();) {
    std::size_t end = line.find('\0', start);
    if (end == std::string::npos) end = line.size();
    args.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  if (args.empty()) return;
  // The loader splits LD_PRELOAD at blanks and colons: such a path is given
  // as a descriptor of the file, which the new program keeps.
  std::string preload = shim;
  if (shim.find_first_of(" \t:") != std::string::npos) {
    int fd = open(shim.c_str(), O_RDONLY);
    if (fd < 0) return;
    preload = "/proc/self/fd/" + std::to_string(fd);
  }
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0) environment.emplace_back(*e);
  environment.push_back("LD_PRELOAD=" + preload);
  environment.push_back(std::string(kRestarted) + "=1");
  std::vector<char*> argv, envp;
  for (std::string& arg : args) argv.push_back(arg.data());
  for (std::string& variable : environment) envp.push_back(variable.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  execve("/proc/self/exe", argv.data(), envp.data());
}

}  // namespace modhost::validate
