#include "validate/fault_sweeps.h"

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

std::optional<CheckOutcome> sweepScanFaults(CheckContext& context, const ServerInfo& server,
                                            const Scenario& scenario, const SweepStep& step) {
  for (std::uint64_t k = 0; k < kSweepBound; ++k) {
    FaultNote note(context, "the scan failing at element " + std::to_string(k));
    ServerRun run = context.run(server, scenario, [k](HostSettings& settings) {
      settings.faults.scanErrorAfter = k;
      settings.faults.scanError = kInjectedError;
    });
    if (run.facts().scanFaultsHit == 0) return std::nullopt;
    std::string fault = "the scan failing at element " + std::to_string(k);
    if (auto outcome = step(run, fault)) return outcome;
  }
  return std::nullopt;
}

std::optional<CheckOutcome> sweepSelectFaults(CheckContext& context, const ServerInfo& server,
                                              const Scenario& scenario, const SweepStep& step) {
  for (std::uint64_t n = 1; n < kSweepBound; ++n) {
    FaultNote note(context, "select call " + std::to_string(n) + " failing");
    ServerRun run = context.run(server, scenario, [n](HostSettings& settings) {
      settings.faults.failSelectCall = n;
      settings.faults.selectError = kInjectedError;
    });
    if (run.facts().selectCalls < n) return std::nullopt;
    std::string fault = "select call " + std::to_string(n) + " failing";
    if (auto outcome = step(run, fault)) return outcome;
  }
  return std::nullopt;
}

}  // namespace modhost::validate
