// The manual page modhost(1), in troff (man macros), made from the command
// table: the same text as --help, laid out for man.
#pragma once

#include <string>

#include "command_line/command_table.h"

namespace modhost::cli {

std::string manPage(const ProgramDoc& program);

}  // namespace modhost::cli
