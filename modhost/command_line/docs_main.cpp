// modhost-docs: writes the manual page or the bash completion of modhost,
// from the command table, to a file. Run by the build, not installed; it
// links the program, which defines the table (programDoc).
#include <fstream>
#include <iostream>
#include <string>

#include "command_line/bash_completion.h"
#include "command_line/man_page.h"

int main(int argc, char** argv) {
  std::string what = argc == 3 ? argv[1] : "";
  if (what != "man" && what != "bash-completion") {
    std::cerr << "usage: modhost-docs man|bash-completion FILE\n";
    return 2;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << (what == "man" ? modhost::cli::manPage(modhost::cli::programDoc())
                        : modhost::cli::bashCompletion(modhost::cli::programDoc()));
  out.close();
  if (!out) {
    std::cerr << "modhost-docs: cannot write " << argv[2] << '\n';
    return 1;
  }
  return 0;
}
