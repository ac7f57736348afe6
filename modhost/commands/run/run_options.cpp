#include "commands/run/run_options.h"

#include <charconv>

#include "command_line/cli_error.h"

namespace modhost::cli {

namespace {

int integerOption(const CommandLine& line, const std::string& name, const std::string& meaning) {
  std::string text = *line.value(name);
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    throw usageError("--" + name + " \"" + text + "\" is not a whole number; give " + meaning);
  return value;
}

}  // namespace

double timeoutOption(const CommandLine& line, double fallback) {
  if (!line.has("timeout")) return fallback;
  int seconds = integerOption(line, "timeout", "a number of seconds (0: no limit)");
  if (seconds < 0 || seconds > 86400)
    throw usageError("--timeout takes a number of seconds from 0 (no limit) to 86400");
  return seconds;
}

RunOptions readRunOptions(const CommandLine& line) {
  requirePositionals(line, 2, 3, "run", commandDoc("run").synopsis());
  RunOptions options;
  options.modulePath = line.positionals[0];
  options.serverName = line.positionals[1];
  if (line.positionals.size() > 2) options.objectPath = line.positionals[2];
  if (line.has("layer"))
    options.layerNumber =
        integerOption(line, "layer", "the layer's number as `modhost info` shows it");
  options.selectPoints = line.value("select-points");
  options.selectPolygons = line.value("select-polygons");
  options.menuChoices = line.values("menu-choice");
  if (line.has("server-version"))
    options.version =
        integerOption(line, "server-version", "the version to activate the server with");
  options.noLocal = line.has("no-local");
  options.keys = line.value("keys");
  options.png = line.value("png");
  options.view = line.value("view");
  options.trace = line.has("trace");
  options.json = line.has("json");
  options.inProcess = line.has("in-process");
  options.timeoutSeconds = timeoutOption(line, kDefaultRunTimeout);
  if (options.layerNumber && !options.objectPath)
    throw usageError(
        "--layer needs an OBJECT to choose the layer of; give the object file after "
        "the server name");
  return options;
}

}  // namespace modhost::cli
