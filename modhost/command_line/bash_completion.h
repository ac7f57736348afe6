// The bash completion script for modhost, made from the command table:
// commands, options, files of the right kind, and the server names of the
// module given on the line (asked of `modhost list --names`).
#pragma once

#include <string>

#include "command_line/command_table.h"

namespace modhost::cli {

std::string bashCompletion(const ProgramDoc& program);

}  // namespace modhost::cli
