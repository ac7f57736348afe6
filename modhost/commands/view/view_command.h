// `modhost view`: the views of a layer's selection.
#pragma once

#include "command_line/command_line.h"
#include "console/streams.h"

namespace modhost::cli {

// The command's entry in the command table (view_entry.cpp).
CommandDoc viewEntry();

// The handler: the command line parsed by the entry; returns the exit code
// and throws CliError for what it refuses.
int runView(const CommandLine& line, Streams& io);

}  // namespace modhost::cli
