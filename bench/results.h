// What the benchmarks measured, by benchmark name, for the summary tables.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace quorlex_bench {

struct Result {
  double nsPerIteration = 0;
  std::map<std::string, double> counters;
  std::string error;  // set when the benchmark was skipped with an error

  double counter(const std::string& name) const {
    auto found = counters.find(name);
    return found != counters.end() ? found->second : 0.0;
  }
};

using Results = std::map<std::string, Result>;

// Passes every run on to the console format and keeps its figures.
class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  explicit CollectingReporter(Results& results) : ConsoleReporter(OO_Tabular), results_(results) {}
  void ReportRuns(const std::vector<Run>& runs) override;

 private:
  Results& results_;
};

}  // namespace quorlex_bench
