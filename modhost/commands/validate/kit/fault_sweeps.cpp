#include "commands/validate/kit/fault_sweeps.h"

#include <functional>

namespace modhost::validate {

namespace {

constexpr int kInjectedError = 1;

// Names the fault of the runs in its scope.
struct FaultNote {
  FaultNote(CheckContext& context, std::string fault) : context_(context) {
    context_.setFault(std::move(fault));
  }
  ~FaultNote() { context_.setFault(""); }
  CheckContext& context_;
};

// Marks the runs in its scope as those of one position.
struct PositionNote {
  PositionNote(SweepLedger& sweeps, std::uint64_t index) : sweeps_(sweeps) {
    sweeps_.enterPosition(index);
  }
  ~PositionNote() { sweeps_.leavePosition(); }
  SweepLedger& sweeps_;
};

}  // namespace

std::uint64_t saltOf(const ServerInfo& server, const Scenario& scenario, std::uint64_t kind) {
  return std::hash<std::string>{}(server.name + '\n' + scenario.name) ^ kind;
}

std::optional<CheckOutcome> sweepPositions(CheckContext& context, std::uint64_t first,
                                           std::uint64_t total, std::uint64_t salt,
                                           const SweepRun& runAt) {
  SweepLedger& sweeps = context.sweeps();
  const std::optional<std::uint64_t> planned = sweeps.beginSweep(total);
  if (!planned) return std::nullopt;  // the plan pass: counted, not run
  const std::vector<std::uint64_t> points = sweepPoints(context.sweepPlan(), first, *planned, salt);
  // This process runs every count-th position; it counts them all, as the
  // whole check does, up to and including the first that fails.
  const CheckContext::Share share = context.share();
  for (std::uint64_t i = share.index; i < points.size(); i += share.count) {
    std::optional<CheckOutcome> outcome;
    {
      PositionNote note(sweeps, i);
      outcome = runAt(points[i]);
    }
    if (outcome) {
      sweeps.endSweep(i + 1, *planned);
      return outcome;
    }
  }
  sweeps.endSweep(points.size(), *planned);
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
  // The positions there are: what a run without the fault reaches (the
  // plan's count, once the plan pass has measured it).
  std::optional<std::uint64_t> planned = context.sweeps().planned();
  const std::uint64_t total =
      planned ? *planned : kind.positions(context.run(server, scenario).facts());
  return sweepPositions(context, kind.first, total, saltOf(server, scenario, kind.salt),
                        [&](std::uint64_t at) -> std::optional<CheckOutcome> {
                          std::string described = kind.describe(at);
                          FaultNote note(context, described);
                          ServerRun run = context.run(
                              server, scenario,
                              [&](HostSettings& settings) { kind.inject(settings, at); });
                          if (!kind.met(run.facts())) return std::nullopt;
                          return step(run, described);
                        });
}

}  // namespace modhost::validate
