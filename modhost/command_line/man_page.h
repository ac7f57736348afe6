// The manual page modhost(1), in troff (man macros), made from the command
// table: the same text as --help, laid out for man.
#pragma once

#include <string>

namespace modhost::cli {

std::string manPage();

}  // namespace modhost::cli
