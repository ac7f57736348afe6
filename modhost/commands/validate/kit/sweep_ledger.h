// Where a check's fault sweeps stand, counted in the seed's order: the
// sweeps in the order the check meets them, each one's positions ascending.
//
// A check that sweeps runs twice in its process. The plan pass runs no
// position: each sweep only notes how many positions it has (what a
// complete run reaches, measured before any fault was injected in the
// process). The sweep pass then takes each sweep's count from the plan. So
// the positions tried never depend on the faulted runs made before them,
// which differ from one share of a check to another (a module may keep
// state between activations), and every share counts the same sweeps.
//
// Every activation of the check has a place in that order: 2g while the
// g-th position of the whole check is run (g = 1, 2, ...), 2g + 1 after it
// and before the next. The shares of a check compare the places of their
// faults: the lowest is the fault that one process running every position
// in order would have met first.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace modhost::validate {

class SweepLedger {
 public:
  // The plan pass begins; its end keeps its counts and clears the rest.
  void beginPlan() { planning_ = true; }
  void endPlan();
  bool planning() const { return planning_; }

  // The count the plan found for the next sweep, if it has one.
  std::optional<std::uint64_t> planned() const;
  // A sweep begins with `measured` positions: in the plan pass, notes the
  // count and gives none (nothing is run); else the plan's count (or
  // `measured`, for a sweep the plan did not meet).
  std::optional<std::uint64_t> beginSweep(std::uint64_t measured);
  // The `index`-th position of the sweep begun is run, and has been.
  void enterPosition(std::uint64_t index);
  void leavePosition() { inPosition_ = false; }
  // The sweep ends with its first `tried` of `total` positions counted: all
  // of them, or up to and including the one that failed.
  void endSweep(std::uint64_t tried, std::uint64_t total);

  bool inPosition() const { return inPosition_; }
  std::uint64_t place() const { return place_; }
  // Sweeps ended, positions counted and positions there were, in this pass.
  std::uint64_t sweeps() const { return sweeps_; }
  std::uint64_t tried() const { return tried_; }
  std::uint64_t positions() const { return positions_; }

 private:
  bool planning_ = false;
  std::vector<std::uint64_t> plan_;
  std::uint64_t begun_ = 0;  // sweeps begun in this pass
  bool inPosition_ = false;
  std::uint64_t place_ = 1;
  std::uint64_t sweeps_ = 0, tried_ = 0, positions_ = 0;
};

}  // namespace modhost::validate
