// The texts of `modhost --help` and `modhost COMMAND --help`, made from the
// command table.
#pragma once

#include <string>

#include "command_line/command_table.h"

namespace modhost::cli {

std::string mainHelp(const ProgramDoc& program);
std::string commandHelp(const CommandDoc& command);

}  // namespace modhost::cli
