// The benchmark program: every benchmark's own line goes to OUT/bench-raw.txt,
// the summary tables to standard output and OUT/bench-summary.txt, and the
// plot's data and script to OUT/bench-commands.{dat,gp}.
//
//   quorlex_bench [--out=DIR] [--fixtures=DIR] [Google Benchmark flags]
//
// --fixtures names a directory of .lwo files (and synthetic/) to read
// besides the generated grids.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "bench_cases.h"
#include "results.h"
#include "summary.h"

namespace {

std::string takeOption(std::vector<char*>& args, const char* prefix, std::string fallback) {
  const std::size_t length = std::strlen(prefix);
  for (auto it = args.begin() + 1; it != args.end(); ++it) {
    if (std::strncmp(*it, prefix, length) == 0) {
      std::string value = *it + length;
      args.erase(it);
      return value;
    }
  }
  return fallback;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  const std::string outDir = takeOption(args, "--out=", ".");
  const std::string fixtures = takeOption(args, "--fixtures=", "");
  int count = int(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

  quorlex_bench::registerStreamBenchmarks();
  quorlex_bench::registerCommandBenchmarks();
  quorlex_bench::registerAboutBenchmark();
  std::vector<std::string> files = quorlex_bench::registerLwo2Benchmarks(fixtures, outDir);

  quorlex_bench::Results results;
  quorlex_bench::CollectingReporter reporter(results);
  std::ofstream raw(outDir + "/bench-raw.txt");
  reporter.SetOutputStream(&raw);
  reporter.SetErrorStream(&raw);
  std::fprintf(stderr, "bench: running; each benchmark's line goes to %s/bench-raw.txt\n",
               outDir.c_str());
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::ofstream summary(outDir + "/bench-summary.txt");
  quorlex_bench::printSummary(results, files, std::cout);
  quorlex_bench::printSummary(results, files, summary);
  if (!quorlex_bench::writePlot(results, outDir + "/bench-commands")) {
    std::fprintf(stderr, "bench: cannot write the plot's files in %s\n", outDir.c_str());
    return 1;
  }
  return 0;
}
