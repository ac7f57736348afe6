// `modhost validate`: runs the checks on a module and prints the verdict.
#pragma once

#include "command_line/command_line.h"
#include "console/streams.h"

namespace modhost::validate {

// The command's entry in the command table (validate_entry.cpp).
cli::CommandDoc validateEntry();

// The handler. Returns the exit code (command_line/exit_codes.h): 0
// SUCCESS, 1 FAILURE; throws CliError for a usage error (2) and an object or
// module that cannot be read (3).
int runValidate(const cli::CommandLine& line, cli::Streams& io);

}  // namespace modhost::validate
