// `modhost run`: one server on an object.
#pragma once

#include "command_line/command_line.h"
#include "console/streams.h"

namespace modhost::cli {

// The command's entry in the command table (run_entry.cpp).
CommandDoc runEntry();

// The handler: the command line parsed by the entry; returns the exit code
// and throws CliError for what it refuses.
int runRun(const CommandLine& line, Streams& io);

}  // namespace modhost::cli
