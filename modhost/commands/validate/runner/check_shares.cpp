#include "commands/validate/runner/check_shares.h"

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

CheckOutcome mergeShares(const std::vector<ShareOutcome>& shares) {
  const ShareOutcome* first = nullptr;
  for (const ShareOutcome& share : shares)
    if (share.outcome.fault() && (first == nullptr || share.place < first->place)) first = &share;
  if (first != nullptr) return first->outcome;
  for (const ShareOutcome& share : shares)
    if (share.outcome.ok()) return share.outcome;
  return shares.empty() ? CheckOutcome::skipped("no share of the check ran")
                        : shares.front().outcome;
}

}  // namespace modhost::validate
