// Runs the module's About server against the headless panel services and
// gives the tests the recorded calls, sorted by drawing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "panel/panel_service.h"

namespace modhost::testing {

// The 60,000 bytes of the logo's pixel stream, read from its source image.
std::vector<std::uint8_t> logoSourceBytes();

class AboutHarness {
 public:
  explicit AboutHarness(PanelSettings settings = {});
  ~AboutHarness();

  PanelService& panels() { return service_; }
  // An address inside the loaded module.
  const void* moduleSymbol() const;

  // Activates KZ-R_AboutQuorlex with `version`; `servicesGiven` false makes
  // the lookup of "LWPanelServices" yield null.
  int runAbout(int version = 3, bool servicesGiven = true);

  // Names asked of the global lookup, in order.
  const std::vector<std::string>& lookups() const { return lookups_; }

  // The calls of the module made inside the n-th draw callback (from 0).
  std::vector<PanelCall> drawing(int n) const;
  int drawingCount() const;
  // The calls named `operation`, in order.
  std::vector<PanelCall> callsNamed(const std::string& operation) const;

 private:
  static void* lookup(const char* name, int use);

  PanelService service_;
  std::vector<std::string> lookups_;
  bool servicesGiven_ = true;
  void* module_ = nullptr;
};

}  // namespace modhost::testing
