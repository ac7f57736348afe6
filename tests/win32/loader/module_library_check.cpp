// quorlex_win32_module_library MODULE: opens the module through modhost's
// ModuleLibrary, as modhost.exe does, and prints the image range it found
// and the address of _mod_descrip, one per line:
//   image 0x6bb00000 0x6bb23000
//   descriptor 0x6bb1c010
// Exit codes: 0 opened, 1 not (the loader's reason on standard error),
// 2 usage.
#include <cinttypes>
#include <cstdio>

#include "loader/module_library.h"
#include "quorlex/module_descriptor.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quorlex_win32_module_library MODULE\n");
    return 2;
  }
  modhost::ModuleLibrary library;
  if (!library.open(argv[1])) {
    std::fprintf(stderr, "%s\n", library.error().c_str());
    return 1;
  }
  const auto descriptor =
      reinterpret_cast<std::uintptr_t>(library.symbol(quorlex::kDescriptorSymbol));
  std::printf("image 0x%08" PRIxPTR " 0x%08" PRIxPTR "\n", library.imageStart(),
              library.imageEnd());
  std::printf("descriptor 0x%08" PRIxPTR "\n", descriptor);
  library.close();
  return library.isOpen() ? 1 : 0;
}
