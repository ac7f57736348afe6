// One activation of each selection command through the host, and of its
// floor, on every grid size and selection.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench_cases.h"
#include "grid_fixtures.h"
#include "grid_object.h"

namespace quorlex_bench {

namespace {

// Times activations of `server`; the selection is set anew, untimed, before
// each one, since the commands change it.
void timeActivations(benchmark::State& state, const modhost::ServerInfo& server,
                     std::size_t polygons, int percent, bool perPoint) {
  // The fixture is shared by the benchmarks of this grid size, so its layer arrives with whatever
  // selection the last one left.
  GridFixture& fixture = gridFixture(polygons);
  modhost::Layer& layer = fixture.host->foregroundLayer();
  selectFraction(layer, percent);
  // Read before an activation changes the selection. selectFraction picks the same elements each
  // time for one percentage, so this count holds at the start of every iteration.
  const double selectedPoints = double(layer.selectedPoints());
  std::uint64_t hostCalls = 0;
  for (auto _ : state) {
    selectFraction(layer, percent);
    const std::uint64_t callsBefore = fixture.host->calls().made();
    auto start = std::chrono::steady_clock::now();
    modhost::Activation outcome = fixture.host->activate(server);
    auto stop = std::chrono::steady_clock::now();
    // Less the host's own two records, of the activation and its return.
    hostCalls = fixture.host->calls().made() - callsBefore - 2;
    // Only the activation lies between the two clock reads; selecting and call counting stay out
    // of the reported time.
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    if (outcome.result != 0 || outcome.faulted()) {
      state.SkipWithError(("activation failed: " + (outcome.faults.empty()
                                                        ? "result " + std::to_string(outcome.result)
                                                        : outcome.faults.front()))
                              .c_str());
      // SkipWithError does not leave the loop by itself, hence the break.
      break;
    }
  }
  state.counters["elements"] = double(perPoint ? layer.pointCount() : layer.polygonCount());
  state.counters["selected_points"] = selectedPoints;
  // The calls of the last iteration alone, not a sum or a mean.
  state.counters["host_calls"] = double(hostCalls);
}

}  // namespace

// Registers up to 168 benchmarks: 7 commands by 4 sizes by 3 percentages, each with its floor.
void registerCommandBenchmarks() {
  for (const CommandCase& command : commandCases()) {
    const modhost::ServerInfo* server = module().server(command.server);
    // A command the module lacks is left out with its floor, so the lambdas below never hold a
    // null server.
    if (server == nullptr) continue;
    // The command's own class is passed on so that the floor begins its edit the same way.
    modhost::ServerInfo floor = floorServer(command.floor, server->serverClass);
    for (std::size_t polygons : kSizes) {
      for (int percent : kPercents) {
        const bool perPoint = command.perPoint;
        // The lambdas run after this function has returned, so they capture by value; the floor's
        // ServerInfo is copied into its lambda.
        benchmark::RegisterBenchmark(commandName(command, polygons, percent).c_str(),
                                     [=](benchmark::State& state) {
                                       timeActivations(state, *server, polygons, percent, perPoint);
                                     })
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(kMinTime)
            ->Repetitions(kRepetitions);
        benchmark::RegisterBenchmark(floorName(command, polygons, percent).c_str(),
                                     [=](benchmark::State& state) {
                                       timeActivations(state, floor, polygons, percent, perPoint);
                                     })
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(kMinTime)
            ->Repetitions(kRepetitions);
      }
    }
  }
}

}  // namespace quorlex_bench
