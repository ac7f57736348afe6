// Fault sweeps: one run per position of the injected fault (the k-th scan
// element, the n-th select call, the n-th allocation), over the positions a
// complete run reaches. By default a bounded set of them, chosen by the
// context's sweep plan; exhaustive, every one.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "commands/validate/kit/check.h"
#include "commands/validate/kit/check_context.h"

namespace modhost::validate {

// Gets each run that met the fault and a description of the fault; returns
// a failure to stop the sweep.
using SweepStep = std::function<std::optional<CheckOutcome>(const ServerRun&, const std::string&)>;

// Runs one position of a sweep; a run that does not meet the fault passes.
using SweepRun = std::function<std::optional<CheckOutcome>(std::uint64_t position)>;

// Tries the positions of [first, first + total) that the sweep plan picks
// (every one, exhaustive), `total` taken from the plan pass once it has
// measured it (SweepLedger); of them, those of the context's share. Counts
// in the context's ledger the positions of the whole check up to and
// including the first that fails, and stops there.
std::optional<CheckOutcome> sweepPositions(CheckContext& context, std::uint64_t first,
                                           std::uint64_t total, std::uint64_t salt,
                                           const SweepRun& runAt);
// A salt that tells the sweeps of servers, scenarios and kinds apart.
std::uint64_t saltOf(const ServerInfo& server, const Scenario& scenario, std::uint64_t kind);

// The host faults a sweep injects at each position in turn.
enum class HostFault {
  kScanElement,  // the scan that would deliver element k (k = 0, 1, ...) returns an error
  kSelectCall,   // the n-th select call (n = 1, 2, ...) returns an error
};
inline constexpr HostFault kHostFaults[] = {HostFault::kScanElement, HostFault::kSelectCall};

// Sweeps `fault` over the positions a run of `server` on `scenario` reaches.
std::optional<CheckOutcome> sweepHostFault(CheckContext& context, HostFault fault,
                                           const ServerInfo& server, const Scenario& scenario,
                                           const SweepStep& step);

}  // namespace modhost::validate
