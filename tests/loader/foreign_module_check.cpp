// What can be checked of the i386 module on a machine that cannot run it:
// modhost's own checks of the file (format, class, machine, every header and
// segment inside the file), as an i386 modhost makes them before loading it,
// and its dynamic symbols: one defined, the data object _mod_descrip.
//
//   foreign_module_check FILE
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
  if (argc != 2 || std::string(argv[1]).find('\'') != std::string::npos) {
    std::fprintf(stderr, "usage: foreign_module_check FILE (a path without ')\n");
    return 2;
  }
  const std::string path = argv[1];
  modhost::LibraryKind i386;
  i386.pe = false;
  i386.is64 = false;
  i386.machine = 3;  // EM_386
  if (std::optional<std::string> wrong = modhost::checkLibraryFile(path, i386)) {
    std::fprintf(stderr, "foreign_module_check: %s\n", wrong->c_str());
    return 1;
  }
  std::optional<std::string> symbols = definedSymbols(path);
  if (!symbols || *symbols != "OBJECT GLOBAL _mod_descrip\n") {
    std::fprintf(stderr,
                 "foreign_module_check: %s must define one dynamic symbol, the data object "
                 "_mod_descrip; it defines:\n%s",
                 path.c_str(), symbols ? symbols->c_str() : "(readelf failed)\n");
    return 1;
  }
  std::printf("%s: an i386 module modhost's checks accept, exporting _mod_descrip only\n",
              path.c_str());
  return 0;
}
