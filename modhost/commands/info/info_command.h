// `modhost info`: the object. Takes the arguments after the command's name
// and returns the exit code; errors are thrown as CliError.
#pragma once

#include <string>
#include <vector>

#include "console/streams.h"

namespace modhost::cli {

int infoCommand(const std::vector<std::string>& args, Streams& io);

}  // namespace modhost::cli
