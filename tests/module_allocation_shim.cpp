/*
 * Defines malloc and free for the whole program and forwards to glibc's own functions. A call
 * counts when its return address lies in the executable segment of the watched object, whose
 * bounds watchAllocationsOf gets from the dynamic linker. Allocations that go through another
 * library, such as operator new, are therefore not counted.
 */
#include "module_allocation_shim.h"

#include <dlfcn.h>
#include <link.h>

#include <cstddef>
#include <cstdint>

extern "C" void* __libc_malloc(std::size_t size);
extern "C" void __libc_free(void* pointer);

namespace {

std::uintptr_t watchedStart = 0;
std::uintptr_t watchedEnd = 0;
int allocations = 0;
int frees = 0;
int failAt = 0;

bool fromWatched(const void* caller) {
  auto address = reinterpret_cast<std::uintptr_t>(caller);
  return address >= watchedStart && address < watchedEnd;
}

struct Search {
  std::uintptr_t base;
  std::uintptr_t start;
  std::uintptr_t end;
};

int findSegments(dl_phdr_info* info, std::size_t, void* data) {
  auto* search = static_cast<Search*>(data);
  // Returning 0 moves on to the next loaded object, 1 ends the walk.
  if (info->dlpi_addr != search->base) return 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const auto& header = info->dlpi_phdr[i];
    if (header.p_type != PT_LOAD || (header.p_flags & PF_X) == 0) continue;
    search->start = info->dlpi_addr + header.p_vaddr;
    search->end = search->start + header.p_memsz;
  }
  return 1;
}

}  // namespace

extern "C" void* malloc(std::size_t size) {
  if (watchedEnd != 0 && fromWatched(__builtin_return_address(0))) {
    ++allocations;
    // With failAt at 2 the first call succeeds and the second gets null; at 0 the countdown is off
    // again.
    if (failAt != 0 && --failAt == 0) return nullptr;
  }
  return __libc_malloc(size);
}

extern "C" void free(void* pointer) {
  if (pointer != nullptr && watchedEnd != 0 && fromWatched(__builtin_return_address(0))) ++frees;
  __libc_free(pointer);
}

namespace modhost::testing {

void watchAllocationsOf(const void* symbol) {
  // Cleared first, so a null or unknown symbol leaves watching off.
  watchedStart = watchedEnd = 0;
  allocations = frees = failAt = 0;
  Dl_info info;
  if (symbol == nullptr || dladdr(symbol, &info) == 0) return;
  Search search{reinterpret_cast<std::uintptr_t>(info.dli_fbase), 0, 0};
  dl_iterate_phdr(&findSegments, &search);
  watchedStart = search.start;
  watchedEnd = search.end;
}

void failWatchedAllocation(int n) { failAt = n; }
int watchedAllocations() { return allocations; }
int watchedFrees() { return frees; }

}  // namespace modhost::testing
