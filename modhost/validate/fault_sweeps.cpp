#include "validate/fault_sweeps.h"

#include <functional>

namespace modhost::validate {

namespace {

// A sweep that never ends means a module that loops; the time limit of the
// check's process reports it, this bound keeps --in-process runs finite.
constexpr std::uint64_t kSweepBound = 1u << 20;
constexpr int kInjectedError = 1;

// Names the fault of the runs in its scope.
struct FaultNote {
  FaultNote(CheckContext& context, std::string fault) : context_(context) {
    context_.setFault(std::move(fault));
  }
  ~FaultNote() { context_.setFault(""); }
  CheckContext& context_;
};

}  // namespace

std::uint64_t saltOf(const ServerInfo& server, const Scenario& scenario, std::uint64_t kind) {
  return std::hash<std::string>{}(server.name + '\n' + scenario.name) ^ kind;
}

std::optional<CheckOutcome> sweepPositions(CheckContext& context, std::uint64_t first,
                                           std::uint64_t total, std::uint64_t salt,
                                           const SweepRun& runAt) {
  const CheckContext::Share share = context.share();
  if (context.sweepPlan().exhaustive()) {
    std::uint64_t tried = 0;
    std::optional<CheckOutcome> outcome;
    for (std::uint64_t k = first + share.index; k < first + kSweepBound; k += share.count) {
      bool reached = false;
      outcome = runAt(k, reached);
      if (!reached) break;
      ++tried;
      if (outcome) break;
    }
    context.noteSweep(tried, tried);
    return outcome;
  }
  std::vector<std::uint64_t> points = sweepPoints(context.sweepPlan(), first, total, salt);
  std::uint64_t tried = 0;
  // Each share tries every count-th position; the first share counts them all.
  if (share.index != 0) total = 0;
  for (std::size_t i = share.index; i < points.size(); i += share.count) {
    const std::uint64_t k = points[i];
    bool reached = false;
    ++tried;
    if (auto outcome = runAt(k, reached)) {
      context.noteSweep(tried, total);
      return outcome;
    }
  }
  context.noteSweep(tried, total);
  return std::nullopt;
}

std::optional<CheckOutcome> sweepScanFaults(CheckContext& context, const ServerInfo& server,
                                            const Scenario& scenario, const SweepStep& step) {
  // The positions there are: the elements a run without the fault delivers.
  std::uint64_t total = 0;
  if (!context.sweepPlan().exhaustive()) total = context.run(server, scenario).facts().scanElements;
  return sweepPositions(context, 0, total, saltOf(server, scenario, 1),
                        [&](std::uint64_t k, bool& reached) -> std::optional<CheckOutcome> {
                          std::string fault = "the scan failing at element " + std::to_string(k);
                          FaultNote note(context, fault);
                          ServerRun run =
                              context.run(server, scenario, [k](HostSettings& settings) {
                                settings.faults.scanErrorAfter = k;
                                settings.faults.scanError = kInjectedError;
                              });
                          reached = run.facts().scanFaultsHit > 0;
                          if (!reached) return std::nullopt;
                          return step(run, fault);
                        });
}

std::optional<CheckOutcome> sweepSelectFaults(CheckContext& context, const ServerInfo& server,
                                              const Scenario& scenario, const SweepStep& step) {
  std::uint64_t total = 0;
  if (!context.sweepPlan().exhaustive()) total = context.run(server, scenario).facts().selectCalls;
  return sweepPositions(context, 1, total, saltOf(server, scenario, 2),
                        [&](std::uint64_t n, bool& reached) -> std::optional<CheckOutcome> {
                          std::string fault = "select call " + std::to_string(n) + " failing";
                          FaultNote note(context, fault);
                          ServerRun run =
                              context.run(server, scenario, [n](HostSettings& settings) {
                                settings.faults.failSelectCall = n;
                                settings.faults.selectError = kInjectedError;
                              });
                          reached = run.facts().selectFaultsHit > 0;
                          if (!reached) return std::nullopt;
                          return step(run, fault);
                        });
}

}  // namespace modhost::validate
