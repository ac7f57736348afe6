// What can be checked of a module for another machine without running it:
// modhost's own checks of the file (format, class, machine, every header and
// segment inside the file), as the modhost of that machine makes them
// before loading it; for the i386 module also its dynamic symbols: one
// defined, the data object _mod_descrip (the Windows DLLs' exports are read
// by tests/win32's PE tables).
//
//   foreign_module_check i386|win32|win64 FILE
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "loader/library_file_check.h"

namespace {

// The dynamic symbols FILE defines, as readelf (binutils) lists them:
// "TYPE BIND NAME" a line.
std::optional<std::string> definedSymbols(const std::string& path) {
  const std::string command =
      "readelf --dyn-syms -W '" + path +
      "' | awk '$1 ~ /^[0-9]+:$/ && $7 != \"UND\" && $8 != \"\" { print $4, $5, $8 }'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return std::nullopt;
  std::string text;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) text.append(buffer, n);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string kind = argc == 3 ? argv[1] : "";
  if ((kind != "i386" && kind != "win32" && kind != "win64") ||
      std::string(argv[2]).find('\'') != std::string::npos) {
    std::fprintf(stderr, "usage: foreign_module_check i386|win32|win64 FILE (a path without ')\n");
    return 2;
  }
  const std::string path = argv[2];
  modhost::LibraryKind expected;
  expected.pe = kind != "i386";
  expected.is64 = kind == "win64";
  expected.machine = kind == "i386" ? 3 : kind == "win32" ? 0x14C : 0x8664;
  if (std::optional<std::string> wrong = modhost::checkLibraryFile(path, expected)) {
    std::fprintf(stderr, "foreign_module_check: %s\n", wrong->c_str());
    return 1;
  }
  if (kind == "i386") {
    std::optional<std::string> symbols = definedSymbols(path);
    if (!symbols || *symbols != "OBJECT GLOBAL _mod_descrip\n") {
      std::fprintf(stderr,
                   "foreign_module_check: %s must define one dynamic symbol, the data object "
                   "_mod_descrip; it defines:\n%s",
                   path.c_str(), symbols ? symbols->c_str() : "(readelf failed)\n");
      return 1;
    }
  }
  std::printf("%s: modhost's checks accept it as a module for %s%s\n", path.c_str(), kind.c_str(),
              kind == "i386" ? ", and it exports _mod_descrip only" : "");
  return 0;
}
