// Runs the module's About server through the host and gives the tests the
// panel calls, sorted by drawing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/module_run.h"

namespace quorlex_test {

// The 60,000 bytes of the logo's pixel stream, read from its source image.
std::vector<std::uint8_t> logoSourceBytes();

class AboutRun {
 public:
  explicit AboutRun(modhost::PanelSettings settings = {});

  modhost::Host& host() { return run_.host(); }
  modhost::PanelService& panels() { return run_.host().panels(); }

  // Activates KZ-R_AboutQuorlex with `version`; `servicesGiven` false makes
  // the lookup of "LWPanelServices" yield null. Returns the result.
  int runAbout(int version = 3, bool servicesGiven = true);
  const modhost::Activation& outcome() const { return outcome_; }

  // Names asked of the global lookup, in order.
  std::vector<std::string> lookups();

  // The module's calls inside the n-th draw callback (from 0).
  std::vector<modhost::PanelCall> drawing(int n);
  int drawingCount();
  // The panel calls named `operation`, in order.
  std::vector<modhost::PanelCall> callsNamed(const std::string& operation);

 private:
  ModuleRun run_;
  modhost::Activation outcome_;
};

// The calls of `calls` named `operation`, in order.
std::vector<modhost::PanelCall> named(const std::vector<modhost::PanelCall>& calls,
                                      const std::string& operation);

}  // namespace quorlex_test
