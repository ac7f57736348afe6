// quorlex_win32_loader MODULE: loads a module with the Windows loader, finds
// _mod_descrip by name and by ordinal 1, and prints what a host learns from
// it (descriptor_dump.h). Exit codes: 0 loaded, 1 load or lookup failed,
// 2 usage.
#include <windows.h>

#include <cstdio>

#include "descriptor_dump.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quorlex_win32_loader MODULE\n");
    return 2;
  }
  HMODULE module = LoadLibraryA(argv[1]);
  if (module == nullptr) {
    std::fprintf(stderr, "cannot load %s: error %lu\n", argv[1], GetLastError());
    return 1;
  }
  FARPROC byName = GetProcAddress(module, quorlex::kDescriptorSymbol);
  FARPROC byOrdinal = GetProcAddress(module, MAKEINTRESOURCEA(1));
  int result = 0;
  if (byName == nullptr) {
    std::fprintf(stderr, "%s is not exported\n", quorlex::kDescriptorSymbol);
    result = 1;
  } else if (byOrdinal != byName) {
    std::fprintf(stderr, "ordinal 1 is not %s\n", quorlex::kDescriptorSymbol);
    result = 1;
  } else {
    const auto* descriptor =
        static_cast<const quorlex::ModDescriptor*>(reinterpret_cast<const void*>(byName));
    std::fputs(quorlex::test::describeModule(*descriptor).c_str(), stdout);
    std::fflush(stdout);
  }
  FreeLibrary(module);
  return result;
}
