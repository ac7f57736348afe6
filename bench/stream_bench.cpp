// The memory-bandwidth baseline: the bytes of the layer's polygon array (or
// point array) read once, eight at a time, as fast as the machine allows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "bench_cases.h"
#include "grid_fixtures.h"

namespace quorlex_bench {

namespace {

std::uint64_t sumWords(const void* data, std::size_t bytes) {
  const auto* words = static_cast<const std::uint64_t*>(data);
  const std::size_t count = bytes / sizeof(std::uint64_t);
  std::uint64_t a = 0, b = 0, c = 0, d = 0;
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    a += words[i];
    b += words[i + 1];
    c += words[i + 2];
    d += words[i + 3];
  }
  for (; i < count; ++i) a += words[i];
  return a + b + c + d;
}

void streamArray(benchmark::State& state, std::size_t polygons, bool points) {
  const modhost::Layer& layer = gridFixture(polygons).host->foregroundLayer();
  // The largest array a scan of each kind reads: positions, or the polygons'
  // point indices.
  const void* data = points ? static_cast<const void*>(layer.positions().data())
                            : static_cast<const void*>(layer.vertices().data());
  const std::size_t bytes = points ? layer.positions().size_bytes() : layer.vertices().size_bytes();
  for (auto _ : state) benchmark::DoNotOptimize(sumWords(data, bytes));
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
  state.counters["elements"] = double(points ? layer.pointCount() : layer.polygonCount());
  state.counters["bytes"] = double(bytes);
}

}  // namespace

void registerStreamBenchmarks() {
  for (std::size_t polygons : kSizes) {
    for (bool points : {false, true}) {
      benchmark::RegisterBenchmark(
          streamName(points, polygons).c_str(),
          [=](benchmark::State& state) { streamArray(state, polygons, points); })
          ->Unit(benchmark::kMicrosecond)
          ->MinTime(kMinTime)
          ->Repetitions(kRepetitions);
    }
  }
}

}  // namespace quorlex_bench
