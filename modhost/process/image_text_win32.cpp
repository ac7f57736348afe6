#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "process/image_text.h"

namespace modhost::process {

std::uintptr_t imageBase() { return reinterpret_cast<std::uintptr_t>(GetModuleHandleA(nullptr)); }

std::string imageText(std::uintptr_t offset, std::size_t limit) {
  const std::uintptr_t base = imageBase();
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  if (offset >= nt->OptionalHeader.SizeOfImage) return "";
  const std::uintptr_t address = base + offset;
  MEMORY_BASIC_INFORMATION region{};
  if (VirtualQuery(reinterpret_cast<const void*>(address), &region, sizeof region) == 0 ||
      region.State != MEM_COMMIT || region.Type != MEM_IMAGE ||
      (region.Protect & (PAGE_READONLY | PAGE_READWRITE | PAGE_EXECUTE_READ |
                         PAGE_EXECUTE_READWRITE | PAGE_WRITECOPY)) == 0 ||
      (region.Protect & PAGE_GUARD) != 0)
    return "";
  const std::uintptr_t end =
      reinterpret_cast<std::uintptr_t>(region.BaseAddress) + region.RegionSize;
  const char* text = reinterpret_cast<const char*>(address);
  std::size_t length = 0;
  while (length < end - address && length < limit && text[length] != 0) ++length;
  return std::string(text, length);
}

}  // namespace modhost::process
