// The options of `modhost run`, read from its parsed line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "command_line/command_line.h"
#include "records/handed_out.h"

namespace modhost::cli {

struct RunOptions {
  std::string modulePath;
  std::string serverName;
  std::optional<std::string> objectPath;  // none: an empty object
  std::optional<int> layerNumber;         // none: the first layer
  std::optional<IndexList> selectPoints;
  std::optional<IndexList> selectPolygons;
  std::vector<std::string> menuChoices;  // in the order the menus come
  std::optional<int> version;            // none: the server class's version
  bool noLocal = false;
  RecordGuard guard = RecordGuard::kNone;  // --guard-records
  std::vector<int> keys;                   // pressed in an open panel, in order
  std::optional<std::string> png;
  std::optional<std::string> view;
  std::optional<std::string> html;
  bool trace = false;
  bool json = false;
  bool inProcess = false;     // run the activation in modhost's own process
  double timeoutSeconds = 0;  // the child's time limit; 0: none
  double loadingSeconds = 0;  // its limit for loading the module; 0: none
};

// The options of the line, as the parser converted them; throws a usage
// error for --layer without an object.
RunOptions readRunOptions(const CommandLine& line);

}  // namespace modhost::cli
