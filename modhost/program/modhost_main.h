// The whole command line of modhost, argv[1] on: the commands dispatched,
// errors printed on io.err. Returns the exit code.
#pragma once

#include <string>
#include <vector>

#include "console/streams.h"

namespace modhost::cli {

int runModhost(const std::vector<std::string>& args, Streams& io);

}  // namespace modhost::cli
