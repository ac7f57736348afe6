// Runs the module's About server through the host and gives the tests the
// panel calls, read back from the host's call log and sorted by drawing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/module_run.h"

namespace quorlex_test {

// A panel call as the host's log shows it, read back:
// "printText(panel 1, \"Quorlex\", 2, 10, 20)" is operation printText,
// panel 1, text Quorlex, args {2, 10, 20}; a result that is a number is
// `result`.
struct PanelCall {
  std::string operation;  // also the host's own drawCallback, keyCallback, hostClosesPanel
  int panel = 0;          // 0 for none, or "not a panel"
  std::vector<std::int64_t> args;
  std::string text;
  std::int64_t result = 0;
};

// The panel calls in a host's log, in order.
std::vector<PanelCall> panelCalls(const modhost::CallLog& log);

// The 60,000 bytes of the logo's pixel stream, read from its source image.
std::vector<std::uint8_t> logoSourceBytes();

class AboutRun {
 public:
  explicit AboutRun(modhost::PanelSettings settings = {});

  modhost::Host& host() { return run_.host(); }
  modhost::PanelService& panels() { return run_.host().panels(); }

  // Runs `body` as the activation of a server of the test's own, given the
  // activation's global lookup. Returns the outcome (also in outcome()).
  const modhost::Activation& runInActivation(std::function<void(quorlex::GlobalLookup)> body);

  // Activates KZ-R_AboutQuorlex with `version`; `servicesGiven` false makes
  // the lookup of "LWPanelServices" yield null. Returns the result.
  int runAbout(int version = 3, bool servicesGiven = true);
  const modhost::Activation& outcome() const { return outcome_; }

  // Names asked of the global lookup, in order.
  std::vector<std::string> lookups();

  // Every panel call in the host's log.
  std::vector<PanelCall> panelCalls() { return quorlex_test::panelCalls(run_.host().calls()); }
  // The module's calls inside the n-th draw callback (from 0).
  std::vector<PanelCall> drawing(int n);
  int drawingCount();
  // The panel calls named `operation`, in order.
  std::vector<PanelCall> callsNamed(const std::string& operation);

 private:
  ModuleRun run_;
  modhost::Activation outcome_;
};

// The calls of `calls` named `operation`, in order.
std::vector<PanelCall> named(const std::vector<PanelCall>& calls, const std::string& operation);

}  // namespace quorlex_test
