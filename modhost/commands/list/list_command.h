// `modhost list`: the module's servers.
#pragma once

#include "command_line/command_line.h"
#include "console/streams.h"

namespace modhost::cli {

// The command's entry in the command table (list_entry.cpp).
CommandDoc listEntry();

// The handler: the command line parsed by the entry; returns the exit code
// and throws CliError for what it refuses.
int runList(const CommandLine& line, Streams& io);

}  // namespace modhost::cli
