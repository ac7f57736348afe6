// One recorded call across the panel interface: an operation the module
// called, or a callback the host made into the module.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace modhost {

struct PanelCall {
  // The operation's name ("createPanel", "putPixelRGB", ...) or, for the
  // host's calls into the module, "drawCallback" and "keyCallback".
  std::string operation;
  int panel = 0;                   // the panel's number, from 1; 0 for none
  std::vector<std::int64_t> args;  // the integer arguments after the panel
  std::string text;                // the text argument, where there is one
  std::int64_t result = 0;         // the result given back, where there is one
};

}  // namespace modhost
