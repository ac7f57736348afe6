// What one `modhost run` did: the server, the activation's outcome and the
// selection of the foreground layer before and after it.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/host.h"

namespace modhost::cli {

struct SelectionIndices {
  std::vector<std::size_t> points;    // ascending
  std::vector<std::size_t> polygons;  // ascending
};

struct RunOutcome {
  std::string server;
  std::string serverClass;
  int version = 0;
  bool local = true;
  std::optional<std::string> objectPath;
  int layerNumber = 0;
  std::string layerName;
  SelectionIndices before;
  SelectionIndices after;
  Activation activation;
  std::optional<std::string> png;   // where the panel's image is written
  std::optional<std::string> view;  // where the before/after picture is written
  std::optional<std::string> html;  // where the interactive page is written
};

SelectionIndices selectionOf(const Layer& layer);

void printRunPlain(std::ostream& out, const RunOutcome& outcome);
void printRunJson(std::ostream& out, const RunOutcome& outcome);

}  // namespace modhost::cli
