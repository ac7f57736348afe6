#include "commands/validate/kit/fault_sweeps.h"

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

namespace {

// One kind of injected host fault: where its positions start, how many a
// run without it reaches, how it is set, whether a run met it, its words.
struct FaultKind {
  std::uint64_t first;
  std::uint64_t salt;
  std::uint64_t (*positions)(const HostFacts& facts);
  void (*inject)(HostSettings& settings, std::uint64_t position);
  bool (*met)(const HostFacts& facts);
  std::string (*describe)(std::uint64_t position);
};

const FaultKind& kindOf(HostFault fault) {
  static const FaultKind kScan{
      0,
      1,
      [](const HostFacts& facts) { return facts.scanElements; },
      [](HostSettings& settings, std::uint64_t k) {
        settings.faults.scanErrorAfter = k;
        settings.faults.scanError = kInjectedError;
      },
      [](const HostFacts& facts) { return facts.scanFaultsHit > 0; },
      [](std::uint64_t k) { return "the scan failing at element " + std::to_string(k); }};
  static const FaultKind kSelect{
      1,
      2,
      [](const HostFacts& facts) { return facts.selectCalls; },
      [](HostSettings& settings, std::uint64_t n) {
        settings.faults.failSelectCall = n;
        settings.faults.selectError = kInjectedError;
      },
      [](const HostFacts& facts) { return facts.selectFaultsHit > 0; },
      [](std::uint64_t n) { return "select call " + std::to_string(n) + " failing"; }};
  return fault == HostFault::kScanElement ? kScan : kSelect;
}

}  // namespace

std::optional<CheckOutcome> sweepHostFault(CheckContext& context, HostFault fault,
                                           const ServerInfo& server, const Scenario& scenario,
                                           const SweepStep& step) {
  const FaultKind& kind = kindOf(fault);
  // The positions there are: what a run without the fault reaches.
  std::uint64_t total = 0;
  if (!context.sweepPlan().exhaustive())
    total = kind.positions(context.run(server, scenario).facts());
  return sweepPositions(context, kind.first, total, saltOf(server, scenario, kind.salt),
                        [&](std::uint64_t at, bool& reached) -> std::optional<CheckOutcome> {
                          std::string described = kind.describe(at);
                          FaultNote note(context, described);
                          ServerRun run = context.run(
                              server, scenario,
                              [&](HostSettings& settings) { kind.inject(settings, at); });
                          reached = kind.met(run.facts());
                          if (!reached) return std::nullopt;
                          return step(run, described);
                        });
}

}  // namespace modhost::validate
