#include "results.h"

namespace quorlex_bench {

void CollectingReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    if (run.run_type != Run::RT_Iteration) continue;
    Result& result = results_[run.run_name.function_name];
    if (run.error_occurred) {
      result.error = run.error_message;
      continue;
    }
    // Real time per iteration in seconds, then ns.
    result.nsPerIteration = run.GetAdjustedRealTime() /
                            benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
    for (const auto& [name, counter] : run.counters) result.counters[name] = counter.value;
  }
  ConsoleReporter::ReportRuns(runs);
}

}  // namespace quorlex_bench
