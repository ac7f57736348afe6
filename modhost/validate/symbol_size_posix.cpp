/*
 * Asks the dynamic linker for the ELF symbol entry at an address and returns the size stored in
 * it.
 */
#include <dlfcn.h>
#include <link.h>

#include "validate/symbol_size.h"

namespace modhost::validate {

std::optional<std::size_t> symbolSize(const void* address) {
  Dl_info info{};
  void* entry = nullptr;
  // dladdr1 also matches addresses inside a symbol, so the symbol must start exactly at `address`.
  if (dladdr1(address, &info, &entry, RTLD_DL_SYMENT) == 0 || entry == nullptr ||
      info.dli_saddr != address)
    return std::nullopt;
  const auto* symbol = static_cast<const ElfW(Sym)*>(entry);
  return std::size_t(symbol->st_size);
}

}  // namespace modhost::validate
