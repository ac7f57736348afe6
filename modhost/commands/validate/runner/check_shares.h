// A check whose work can be shared out (Check::shareable) runs as several
// processes at once, each taking every n-th position of the sweeps; its
// report is the one a single process running every position in the seed's
// order gives (SweepLedger): the same at every -j. Every check's
// process takes one of the run's slots (-j) while it runs, so that shares
// and whole checks together never run more than -j processes.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "commands/validate/kit/check.h"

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

// What one share's process ended with, and the place in the seed's order
// of the last activation it started (SweepLedger::place).
struct ShareOutcome {
  CheckOutcome outcome;
  std::uint64_t place = 0;
};

// The outcome of the whole check from its shares' outcomes, in share order:
// of the faults (failed, crashed, timed out), the one at the lowest place,
// the first share's on a tie; else the first share that passed (each share
// counts the positions of the whole check, so any passing one has the
// counts); else, every share skipped, the first.
CheckOutcome mergeShares(const std::vector<ShareOutcome>& shares);

}  // namespace modhost::validate
