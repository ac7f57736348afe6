// The program's arguments as UTF-8, on every platform: on Windows they are
// read as the wide command line, so that any file name a user has arrives
// whole (argv holds them in the ANSI code page, which lacks most letters).
#pragma once

#include <string>
#include <vector>

namespace modhost::cli {

// The arguments after the program's name.
std::vector<std::string> programArguments(int argc, char** argv);

}  // namespace modhost::cli
