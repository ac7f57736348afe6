// The options that several commands take, defined once, so that one name
// means one thing in every command; and the exit code every command has.
#pragma once

#include <string>

#include "command_line/command_table.h"

namespace modhost::cli {

extern const ExitCodeDoc kUsageExit;

// --timeout SEC: the time limit of the child process that does a command's
// work, from 0 (no limit) to a day, by default 300 s. `help` names the
// process; "{default}" in it is the default.
OptionDoc timeoutOption(const std::string& help);

// --load-timeout SEC: the time limit of that process's loading of the module
// (the system loader; under Wine, Wine's), by default 60 s: far more than a
// sound module takes on a loaded machine, far less than --timeout.
OptionDoc loadTimeoutOption();

// --layer N: a layer by its number in the file (0 to 65535).
OptionDoc layerOption(const std::string& help);

// --select-points LIST and --select-polygons LIST, the starting selection;
// the polygons' text ends with what a LIST holds, and `rest`.
OptionDoc selectPointsOption(const std::string& help);
OptionDoc selectPolygonsOption(const std::string& help, const std::string& rest);

}  // namespace modhost::cli
