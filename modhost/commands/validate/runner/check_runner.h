// Runs the selected checks, up to `jobs` at once, each in its own process
// (or all here, in order, for a debugger). A check whose groundwork did not
// pass is skipped; results are handed over in the registry's order.
#pragma once

#include <functional>
#include <vector>

#include "commands/validate/report/validate_report.h"

namespace modhost::validate {

// Runs one check (that is not skipped) and gives its result.
using RunOne = std::function<CheckResult(const Check&)>;
// Told of each result in order, and of how many are done of how many.
using OnResult = std::function<void(const CheckResult&)>;
using OnProgress = std::function<void(std::size_t done, std::size_t total)>;

std::vector<CheckResult> runChecks(const std::vector<const Check*>& checks, int jobs,
                                   const RunOne& run, const OnResult& onResult,
                                   const OnProgress& onProgress);

}  // namespace modhost::validate
