// The allocation-failure shim as the validator reaches it: looked up in the
// running process, so that the validator itself does not depend on it. It
// is there only when preloaded (LD_PRELOAD) into the process.
#pragma once

#include <cstdint>
#include <string>

namespace modhost::validate {

class AllocatorShim {
 public:
  // The shim of this process, or null; `why` says why there is none.
  static const AllocatorShim* find(std::string& why);

  void setRange(std::uintptr_t start, std::uintptr_t end) const { setRange_(start, end); }
  void arm(std::uint64_t n, bool persistent) const { arm_(n, persistent ? 1 : 0); }
  void disarm() const { disarm_(); }
  std::uint64_t count() const { return count_(); }
  std::int64_t liveBlocks() const { return liveBlocks_(); }

 private:
  void (*setRange_)(std::uintptr_t, std::uintptr_t) = nullptr;
  void (*arm_)(std::uint64_t, int) = nullptr;
  void (*disarm_)() = nullptr;
  std::uint64_t (*count_)() = nullptr;
  std::int64_t (*liveBlocks_)() = nullptr;
};

// The shim's file for child processes: $MODHOST_FAILMALLOC, else the one
// beside this program or in its ../lib/quorlex/ (never a path of the
// machine that built it); "" when there is none (sanitizer builds).
std::string allocatorShimPath();

// When the shim is not in this process but allocatorShimPath() names one,
// starts this program again in this process's place, with the same
// arguments and the shim preloaded (whatever blanks its path has); returns
// when there is nothing to do or it cannot. So `--in-process` needs no
// LD_PRELOAD on its command line.
void restartWithAllocatorShim();

// Counts, or fails, the allocations that one module makes while it lives.
class ArmedShim {
 public:
  ArmedShim(const AllocatorShim& shim, std::uintptr_t start, std::uintptr_t end, std::uint64_t n,
            bool persistent)
      : shim_(shim) {
    shim_.setRange(start, end);
    shim_.arm(n, persistent);
  }
  ~ArmedShim() { shim_.disarm(); }
  ArmedShim(const ArmedShim&) = delete;
  ArmedShim& operator=(const ArmedShim&) = delete;

 private:
  const AllocatorShim& shim_;
};

}  // namespace modhost::validate
