// The cases the benchmark program runs and the names its results go by.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "floor_servers.h"

namespace quorlex_bench {

struct CommandCase {
  std::string label;   // short name in tables and the plot
  std::string server;  // the module's server name
  FloorScans floor;
  bool perPoint;  // cost counted per point (else per polygon)
};

const std::vector<CommandCase>& commandCases();
inline const std::vector<std::size_t> kSizes = {1000, 10000, 100000, 1000000};
inline const std::vector<int> kPercents = {0, 1, 50};
// Each benchmark runs this often for at least this long (s); the fastest
// repetition counts.
inline constexpr double kMinTime = 0.05;
inline constexpr int kRepetitions = 3;

std::string commandName(const CommandCase& command, std::size_t polygons, int percent);
std::string floorName(const CommandCase& command, std::size_t polygons, int percent);
// Streaming the bytes of the layer's polygon or point array once.
std::string streamName(bool points, std::size_t polygons);
std::string lwo2Name(const std::string& reader, const std::string& file);
inline constexpr const char* kAboutName = "about/redraw";

// Registration, one file each.
void registerCommandBenchmarks();
void registerStreamBenchmarks();
void registerAboutBenchmark();
// Reads the fixtures' *.lwo (and those in synthetic/) and the generated
// grids written to `outDir`; returns the files in table order.
std::vector<std::string> registerLwo2Benchmarks(const std::string& fixtures,
                                                const std::string& outDir);

}  // namespace quorlex_bench
