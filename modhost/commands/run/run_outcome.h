// What one `modhost run` did: the server, the activation's outcome and the
// selection of the foreground layer before and after it.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "commands/run/selection_flags.h"
#include "host/host.h"

namespace modhost::cli {

struct RunOutcome {
  std::string server;
  std::string serverClass;
  int version = 0;
  bool local = true;
  std::optional<std::string> objectPath;
  int layerNumber = 0;
  std::string layerName;
  SavedSelection before;  // copied before the activation
  SelectionFlags after;   // the layer's own, read after it
  Activation activation;
  std::optional<std::string> png;   // where the panel's image is written
  std::optional<std::string> view;  // where the before/after picture is written
  std::optional<std::string> html;  // where the interactive page is written
};

void printRunPlain(std::ostream& out, const RunOutcome& outcome);
void printRunJson(std::ostream& out, const RunOutcome& outcome);

}  // namespace modhost::cli
