// A check whose work can be shared out (Check::shareable) runs as several
// processes at once, each taking every n-th position of the sweeps; its
// report is still one line, the shares' outcomes added up. Every check's
// process takes one of the run's slots (-j) while it runs, so that shares
// and whole checks together never run more than -j processes.
#pragma once

#include <condition_variable>
#include <mutex>
#include <vector>

#include "commands/validate/kit/check.h"
#include "commands/validate/kit/sweep_points.h"

namespace modhost::validate {

// The most shares one check is cut into.
inline constexpr int kMaxShares = 16;

class ProcessSlots {
 public:
  explicit ProcessSlots(int count) : free_(count < 1 ? 1 : count) {}
  // Holds a slot for its lifetime.
  class Held {
   public:
    explicit Held(ProcessSlots& slots);
    ~Held();
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

   private:
    ProcessSlots& slots_;
  };

 private:
  std::mutex lock_;
  std::condition_variable freed_;
  int free_;
};

// The outcome of the whole check from its shares' outcomes, in share order:
// the first fault stands (failed, crashed, timed out); else skipped when
// every share skipped; else passed, with the activations and positions added.
CheckOutcome mergeShares(const std::vector<CheckOutcome>& shares, const SweepPlan& plan);

}  // namespace modhost::validate
