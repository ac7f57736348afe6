#include "commands/run/run_options.h"

#include "command_line/cli_error.h"

namespace modhost::cli {

RunOptions readRunOptions(const CommandLine& line) {
  RunOptions options;
  options.modulePath = line.positionals[0];
  options.serverName = line.positionals[1];
  if (line.positionals.size() > 2) options.objectPath = line.positionals[2];
  if (std::optional<long long> layer = line.numberIfGiven("layer"))
    options.layerNumber = int(*layer);
  options.selectPoints = line.indexList("select-points");
  options.selectPolygons = line.indexList("select-polygons");
  options.menuChoices = line.values("menu-choice");
  if (std::optional<long long> version = line.numberIfGiven("server-version"))
    options.version = int(*version);
  options.noLocal = line.has("no-local");
  if (std::optional<std::string> side = line.value("guard-records")) {
    if (*side == "end")
      options.guard = RecordGuard::kEnd;
    else if (*side == "start")
      options.guard = RecordGuard::kStart;
    else
      throw usageError("--guard-records takes end or start, the side of each record to guard");
  }
  options.keys = line.keys("keys");
  options.png = line.value("png");
  options.view = line.value("view");
  options.html = line.value("html");
  options.trace = line.has("trace");
  options.json = line.has("json");
  options.inProcess = line.has("in-process");
  options.timeoutSeconds = double(line.number("timeout"));
  options.loadingSeconds = double(line.number("load-timeout"));
  if (options.layerNumber && !options.objectPath)
    throw usageError(
        "--layer needs an OBJECT to choose the layer of; give the object file after "
        "the server name");
  return options;
}

}  // namespace modhost::cli
