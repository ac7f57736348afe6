// The About panel through the host: one activation of the About server,
// which opens its panel, draws it once (the logo pixel by pixel, then the
// text), takes the Enter key and closes it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>

#include "bench_cases.h"
#include "grid_fixtures.h"
#include "quorlex/server_names.h"

namespace quorlex_bench {

namespace {

constexpr int kEnter = 13;

void drawAbout(benchmark::State& state) {
  const modhost::ServerInfo* server = module().server(quorlex::kAboutServer);
  if (server == nullptr) {
    state.SkipWithError("the module has no About server");
    return;
  }
  modhost::Object object;
  object.layers.emplace_back();
  modhost::Host host(object);

  // One activation, untimed and recorded, to count the calls of one drawing.
  host.panels().setKeys({kEnter});
  modhost::Activation first = host.activate(*server);
  if (first.result != 0 || first.faulted() || host.panels().panels().empty()) {
    state.SkipWithError(first.faults.empty() ? "the About server drew no panel"
                                             : first.faults.front().c_str());
    return;
  }
  std::map<std::string, double> calls;
  for (const modhost::HostCall& call : host.calls().calls()) calls[call.op] += 1;
  host.clearCalls();
  host.calls().setEnabled(false);

  for (auto _ : state) {
    host.panels().setKeys({kEnter});
    auto start = std::chrono::steady_clock::now();
    modhost::Activation outcome = host.activate(*server);
    auto stop = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    benchmark::DoNotOptimize(outcome.result);
  }
  // The module's panel calls; the draw and key callbacks are the host's.
  const auto panelCalls = double(first.facts.callsOf(modhost::HostOp::kPanelCall));
  state.counters["draws"] = calls["drawCallback"];
  state.counters["pixel_calls"] = calls["putPixelRGB"];
  state.counters["text_calls"] = calls["printText"];
  state.counters["panel_calls"] = panelCalls;
}

}  // namespace

void registerAboutBenchmark() {
  benchmark::RegisterBenchmark(kAboutName, drawAbout)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond)
      ->MinTime(kMinTime)
      ->Repetitions(kRepetitions);
}

}  // namespace quorlex_bench
