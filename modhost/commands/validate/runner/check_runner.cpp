#include "commands/validate/runner/check_runner.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace modhost::validate {

namespace {

enum class State { kWaiting, kRunning, kDone };

struct Board {
  const std::vector<const Check*>& checks;
  std::vector<State> state;
  std::vector<CheckResult> results;
  std::map<std::string, std::size_t> index;  // id -> position, of the selected checks
  std::size_t done = 0, printed = 0;
  std::mutex lock;
  std::condition_variable changed;

  // What a check that builds on others is to do: 0 run, 1 wait, 2 skip (with why).
  int readiness(std::size_t i, std::string& why) const {
    for (const char* id : checks[i]->requires_) {
      auto found = index.find(id);
      if (found == index.end()) continue;  // not in this run: nothing to wait for
      if (state[found->second] != State::kDone) return 1;
      CheckStatus status = results[found->second].outcome.status;
      if (status != CheckStatus::kPassed) {
        why = std::string("it builds on ") + id + ", which " +
              (status == CheckStatus::kSkipped ? "was skipped" : statusName(status));
        return 2;
      }
    }
    return 0;
  }
};

}  // namespace

std::vector<CheckResult> runChecks(const std::vector<const Check*>& checks, int jobs,
                                   const RunOne& run, const OnResult& onResult,
                                   const OnProgress& onProgress) {
  Board board{checks,
              std::vector<State>(checks.size(), State::kWaiting),
              std::vector<CheckResult>(checks.size()),
              {},
              0,
              0,
              {},
              {}};
  for (std::size_t i = 0; i < checks.size(); ++i) board.index[checks[i]->id] = i;

  // Marks `i` done and hands over every result that is next in order.
  auto finish = [&](std::size_t i, CheckResult result) {
    board.results[i] = std::move(result);
    board.state[i] = State::kDone;
    ++board.done;
    while (board.printed < checks.size() && board.state[board.printed] == State::kDone)
      onResult(board.results[board.printed++]);
    onProgress(board.done, checks.size());
    board.changed.notify_all();
  };

  auto worker = [&] {
    std::unique_lock<std::mutex> hold(board.lock);
    for (;;) {
      bool waiting = false;
      std::size_t next = checks.size();
      for (std::size_t i = 0; i < checks.size() && next == checks.size(); ++i) {
        if (board.state[i] != State::kWaiting) continue;
        std::string why;
        int ready = board.readiness(i, why);
        if (ready == 2) {
          finish(i, {checks[i], CheckOutcome::skipped(why), "", 0});
          i = std::size_t(-1);  // a skip may unblock an earlier check: look again
          continue;
        }
        if (ready == 1) waiting = true;
        if (ready == 0) next = i;
      }
      if (next == checks.size()) {
        if (!waiting) return;
        board.changed.wait(hold);
        continue;
      }
      board.state[next] = State::kRunning;
      hold.unlock();
      CheckResult result = run(*checks[next]);
      hold.lock();
      finish(next, std::move(result));
    }
  };

  if (jobs < 1) jobs = 1;
  std::size_t workers = std::min<std::size_t>(std::size_t(jobs), checks.size());
  if (workers <= 1) {
    worker();
  } else {
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < workers; ++i) threads.emplace_back(worker);
    for (std::thread& thread : threads) thread.join();
  }
  return std::move(board.results);
}

}  // namespace modhost::validate
