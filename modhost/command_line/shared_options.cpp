#include "command_line/shared_options.h"

#include "command_line/exit_codes.h"

namespace modhost::cli {

namespace {

// What a LIST of --select-points and --select-polygons may hold, after the
// option's own first line.
const char* const kListText =
    R"(LIST: comma-separated items, each a 0-based index, a range such as 7-9,
all, or a name in the layer: for polygons surface:NAME or part:NAME, for
points set:NAME (a selection set), surface:NAME or part:NAME (the points of
those polygons); such as 0-9,surface:Glass. In a NAME, \, stands for a comma
and \\ for a backslash. A name that no element of the layer has is an error
that offers the nearest one.)";

}  // namespace

const ExitCodeDoc kUsageExit{kExitUsage,
                             "usage error: the command line is wrong, or a file it names, "
                             "standard output or standard error cannot be written"};

OptionDoc timeoutOption(const std::string& help) {
  return seconds("timeout", help, 0, 86400).byDefault("300");
}

OptionDoc loadTimeoutOption() {
  return seconds("load-timeout",
                 "time limit of loading the module in that child process (default {default}; 0: "
                 "none but --timeout); a module file that hangs the system's loader (or Wine's) "
                 "is ended after it, and reported as a crash of the loading",
                 0, 86400)
      .byDefault("60");
}

OptionDoc layerOption(const std::string& help) {
  return whole("layer", "N", help, 0, 65535, "a layer number");
}

OptionDoc selectPointsOption(const std::string& help) {
  return indexList("select-points", "point", help);
}

OptionDoc selectPolygonsOption(const std::string& help, const std::string& rest) {
  return indexList("select-polygons", "polygon", help + "\n\n" + kListText + rest);
}

}  // namespace modhost::cli
