#include "commands/validate/runner/check_shares.h"

#include "commands/validate/kit/check_context.h"

namespace modhost::validate {

ProcessSlots::Held::Held(ProcessSlots& slots) : slots_(slots) {
  std::unique_lock<std::mutex> hold(slots_.lock_);
  slots_.freed_.wait(hold, [&] { return slots_.free_ > 0; });
  --slots_.free_;
}

ProcessSlots::Held::~Held() {
  {
    std::lock_guard<std::mutex> hold(slots_.lock_);
    ++slots_.free_;
  }
  slots_.freed_.notify_one();
}

CheckOutcome mergeShares(const std::vector<CheckOutcome>& shares, const SweepPlan& plan) {
  for (const CheckOutcome& share : shares)
    if (share.fault()) return share;
  bool allSkipped = !shares.empty();
  for (const CheckOutcome& share : shares) allSkipped = allSkipped && !share.ok();
  if (allSkipped) return shares.front();
  CheckOutcome merged;
  std::string note;
  for (const CheckOutcome& share : shares) {
    if (!share.ok()) continue;
    merged.tally.activations += share.tally.activations;
    merged.tally.sweeps = std::max(merged.tally.sweeps, share.tally.sweeps);
    merged.tally.tried += share.tally.tried;
    merged.tally.positions += share.tally.positions;
    // A note of the check's own (not the count of activations) is kept.
    if (note.empty() && share.message != std::to_string(share.tally.activations) + " activations")
      note = share.message;
  }
  merged.message = !note.empty() ? note
                   : merged.tally.activations > 0
                       ? std::to_string(merged.tally.activations) + " activations"
                       : "";
  merged.sweeps = sweepSummaryOf(merged.tally, plan);
  return merged;
}

}  // namespace modhost::validate
