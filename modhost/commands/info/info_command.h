// `modhost info`: the object.
#pragma once

#include "command_line/command_line.h"
#include "console/streams.h"

namespace modhost::cli {

// The command's entry in the command table (info_entry.cpp).
CommandDoc infoEntry();

// The handler: the command line parsed by the entry; returns the exit code
// and throws CliError for what it refuses.
int runInfo(const CommandLine& line, Streams& io);

}  // namespace modhost::cli
