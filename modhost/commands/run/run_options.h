// The options of `modhost run`, checked.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "command_line/command_line.h"

namespace modhost::cli {

// The default of run's --timeout, in seconds.
inline constexpr int kDefaultRunTimeout = 300;

struct RunOptions {
  std::string modulePath;
  std::string serverName;
  std::optional<std::string> objectPath;  // none: an empty object
  std::optional<int> layerNumber;         // none: the first layer
  std::optional<std::string> selectPoints;
  std::optional<std::string> selectPolygons;
  std::vector<std::string> menuChoices;  // in the order the menus come
  std::optional<int> version;            // none: the server class's version
  bool noLocal = false;
  std::optional<std::string> keys;
  std::optional<std::string> png;
  std::optional<std::string> view;
  bool trace = false;
  bool json = false;
  bool inProcess = false;                      // run the activation in modhost's own process
  double timeoutSeconds = kDefaultRunTimeout;  // the child's time limit; 0: none
};

// Throws a usage error for a missing argument or a malformed number.
RunOptions readRunOptions(const CommandLine& line);

// --timeout SEC of run and list: from 0 (none) to a day; `fallback` without it.
double timeoutOption(const CommandLine& line, double fallback);

}  // namespace modhost::cli
