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
    // Real time per iteration in seconds, then ns. Of several repetitions
    // the fastest is kept: on a shared machine the others measure neighbours.
    double ns = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
    if (result.nsPerIteration > 0 && result.nsPerIteration <= ns) continue;
    result.nsPerIteration = ns;
    for (const auto& [name, counter] : run.counters) result.counters[name] = counter.value;
  }
  ConsoleReporter::ReportRuns(runs);
}

}  // namespace quorlex_bench
