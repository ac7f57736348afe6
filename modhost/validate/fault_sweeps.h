// Host-fault sweeps: one run per position of the injected fault, until a
// run no longer reaches it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "validate/check.h"
#include "validate/check_context.h"

namespace modhost::validate {

// Gets each run that met the fault and a description of the fault; returns
// a failure to stop the sweep.
using SweepStep = std::function<std::optional<CheckOutcome>(const ServerRun&, const std::string&)>;

// The scan that would deliver element k (k = 0, 1, ...) returns an error.
std::optional<CheckOutcome> sweepScanFaults(CheckContext& context, const ServerInfo& server,
                                            const Scenario& scenario, const SweepStep& step);
// The n-th select call (n = 1, 2, ...) returns an error.
std::optional<CheckOutcome> sweepSelectFaults(CheckContext& context, const ServerInfo& server,
                                              const Scenario& scenario, const SweepStep& step);

}  // namespace modhost::validate
