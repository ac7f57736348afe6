#include "commands/validate/kit/sweep_ledger.h"

namespace modhost::validate {

void SweepLedger::endPlan() {
  planning_ = false;
  begun_ = 0;
  inPosition_ = false;
  place_ = 1;
  sweeps_ = tried_ = positions_ = 0;
}

std::optional<std::uint64_t> SweepLedger::planned() const {
  if (planning_ || begun_ >= plan_.size()) return std::nullopt;
  return plan_[begun_];
}

std::optional<std::uint64_t> SweepLedger::beginSweep(std::uint64_t measured) {
  if (planning_) {
    plan_.push_back(measured);
    return std::nullopt;
  }
  std::optional<std::uint64_t> total = planned();
  ++begun_;
  return total ? *total : measured;
}

void SweepLedger::enterPosition(std::uint64_t index) {
  inPosition_ = true;
  place_ = 2 * (tried_ + index + 1);
}

void SweepLedger::endSweep(std::uint64_t tried, std::uint64_t total) {
  inPosition_ = false;
  ++sweeps_;
  tried_ += tried;
  positions_ += total;
  place_ = 2 * tried_ + 1;
}

}  // namespace modhost::validate
