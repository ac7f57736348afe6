#include <dlfcn.h>
#include <link.h>

#include "loader/module_library.h"
#include "loader/module_stage.h"

namespace modhost {

namespace {

struct ImageSearch {
  void* probe;
  std::uintptr_t start = 0;
  std::uintptr_t end = 0;
};

// Finds the loaded object that contains `probe` and the span of its segments.
int findImage(dl_phdr_info* info, std::size_t, void* data) {
  auto* search = static_cast<ImageSearch*>(data);
  std::uintptr_t lo = UINTPTR_MAX, hi = 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD) continue;
    std::uintptr_t start = info->dlpi_addr + segment.p_vaddr;
    if (start < lo) lo = start;
    if (start + segment.p_memsz > hi) hi = start + segment.p_memsz;
  }
  auto probe = reinterpret_cast<std::uintptr_t>(search->probe);
  if (probe < lo || probe >= hi) return 0;
  search->start = lo;
  search->end = hi;
  return 1;
}

}  // namespace

bool ModuleLibrary::open(const std::string& path) {
  close();
  // Whoever opens it (a check reads the descriptor's layout first), the
  // system loader runs from here: a file that hangs it is ended by the limit
  // of the loading stage.
  enterModuleStage(ModuleStage::kLoading, path);
  // A bare name would make dlopen search the library path: keep it a path.
  std::string target = path.find('/') == std::string::npos ? "./" + path : path;
  handle_ = dlopen(target.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* reason = dlerror();
    error_ = reason != nullptr ? reason : "unknown loader error";
    return false;
  }
  error_.clear();
  // Any symbol of the library locates its image; the descriptor is the one
  // every module has, but a bad module may lack it, so fall back to dlinfo.
  link_map* map = nullptr;
  if (dlinfo(handle_, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr) {
    ImageSearch search{reinterpret_cast<void*>(map->l_ld)};
    dl_iterate_phdr(findImage, &search);
    imageStart_ = search.start;
    imageEnd_ = search.end;
  }
  return true;
}

void* ModuleLibrary::symbol(const char* name) const {
  return handle_ != nullptr ? dlsym(handle_, name) : nullptr;
}

std::optional<ModuleLibrary::SymbolShape> ModuleLibrary::symbolShape(const void* address) const {
  Dl_info info;
  void* found = nullptr;
  if (handle_ == nullptr || dladdr1(address, &info, &found, RTLD_DL_SYMENT) == 0 ||
      found == nullptr || info.dli_saddr != address)
    return std::nullopt;
  const auto* entry = static_cast<const ElfW(Sym)*>(found);
  const unsigned type = ELF64_ST_TYPE(entry->st_info);
  return SymbolShape{type != STT_FUNC && type != STT_GNU_IFUNC, std::size_t(entry->st_size)};
}

void ModuleLibrary::close() {
  if (handle_ != nullptr) dlclose(handle_);
  handle_ = nullptr;
  imageStart_ = imageEnd_ = 0;
}

}  // namespace modhost
