// LWO2 reading: the host's reader against the Open Asset Import Library
// (no post-processing) on the same files: time, and the heap's peak growth
// while one read is held.
#include <assimp/cimport.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "bench_cases.h"
#include "grid_fixtures.h"
#include "grid_object.h"
#include "heap_counter.h"
#include "lwo2/lwo2_reader.h"
#include "lwo2_writer/lwo2_writer.h"

namespace quorlex_bench {

namespace {

namespace fs = std::filesystem;

std::size_t polygonsIn(const modhost::Object& object) {
  std::size_t count = 0;
  for (const modhost::Layer& layer : object.layers) count += layer.polygonCount();
  return count;
}

// A first, untimed read gives the polygon count and the peak of the heap; the loop then only times
// reads, so the cost of counting stays out of the figure. A file that cannot be read is reported
// as an error before the loop starts, and sets no counters.
void readWithHost(benchmark::State& state, const std::string& path) {
  std::size_t polygons = 0;
  std::size_t peak = 0;
  {
    std::optional<HeapGrowth> growth(std::in_place);
    modhost::lwo2::ReadResult result = modhost::lwo2::readObjectFile(path);
    peak = growth->peak();
    // The optional lets the counter go while the result it measured is still held. A plain local
    // would outlive the result, being destroyed after it at the end of the block.
    growth.reset();
    if (!result.object) {
      state.SkipWithError(modhost::lwo2::describeError(path, *result.error).c_str());
      return;
    }
    polygons = polygonsIn(*result.object);
  }
  for (auto _ : state) {
    // The result dies at the end of each pass, so the time includes freeing the object as well as
    // reading it.
    modhost::lwo2::ReadResult result = modhost::lwo2::readObjectFile(path);
    benchmark::DoNotOptimize(result.object);
  }
  // The summary looks these counters up by exactly these names; a renamed one would read as 0
  // there.
  state.counters["bytes"] = double(fs::file_size(path));
  state.counters["polygons"] = double(polygons);
  state.counters["peak_bytes"] = double(peak);
}

void readWithAssimp(benchmark::State& state, const std::string& path) {
  std::size_t faces = 0;
  std::size_t peak = 0;
  {
    std::optional<HeapGrowth> growth(std::in_place);
    const aiScene* scene = aiImportFile(path.c_str(), 0);
    peak = growth->peak();
    growth.reset();
    // A null scene leaves nothing to release. The message ends up in the result's error text,
    // which the summary prints in the file's row.
    if (scene == nullptr) {
      state.SkipWithError((std::string("assimp: ") + aiGetErrorString()).c_str());
      return;
    }
    for (unsigned i = 0; i < scene->mNumMeshes; ++i) faces += scene->mMeshes[i]->mNumFaces;
    aiReleaseImport(scene);
  }
  for (auto _ : state) {
    const aiScene* scene = aiImportFile(path.c_str(), 0);
    benchmark::DoNotOptimize(scene);
    // Releasing inside the loop keeps scenes from piling up and matches the host's side, where
    // freeing is timed too.
    aiReleaseImport(scene);
  }
  state.counters["bytes"] = double(fs::file_size(path));
  // The summary divides both readers' figures by the host's polygon count, not by this one.
  state.counters["faces"] = double(faces);
  state.counters["peak_bytes"] = double(peak);
}

std::vector<std::string> lwoFilesIn(const fs::path& directory) {
  std::vector<std::string> files;
  std::error_code error;
  // With an error code passed in, a missing directory yields an empty list instead of an
  // exception.
  if (!fs::is_directory(directory, error)) return files;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory, error))
    if (entry.is_regular_file() && entry.path().extension() == ".lwo")
      files.push_back(entry.path().string());
  // Directory order is unspecified; sorting keeps the order of benchmarks and table rows the same
  // between runs.
  std::sort(files.begin(), files.end());
  return files;
}

// The generated grids are written when first read, so that a run that
// reads none of them does not build them.
bool writeGridOnce(benchmark::State& state, std::size_t polygons, const std::string& path) {
  // Shared by both readers' benchmarks and their repetitions, so whichever runs first writes the
  // grid. A failed write is not recorded, and the next benchmark on that path tries again.
  static std::set<std::string> written;
  if (polygons == 0 || written.count(path) != 0) return true;
  std::string error;
  if (!modhost::lwo2::writeObjectFile(*gridFixture(polygons).object, path, error)) {
    state.SkipWithError(error.c_str());
    return false;
  }
  written.insert(path);
  return true;
}

}  // namespace

std::vector<std::string> registerLwo2Benchmarks(const std::string& fixtures,
                                                const std::string& outDir) {
  std::vector<std::string> files;
  if (!fixtures.empty()) {
    files = lwoFilesIn(fixtures);
    for (const std::string& file : lwoFilesIn(fs::path(fixtures) / "synthetic"))
      files.push_back(file);
  }
  std::map<std::string, std::size_t> generated;  // path -> polygons of the grid it holds
  for (std::size_t polygons : {std::size_t(100000), std::size_t(1000000)}) {
    std::string path = (fs::path(outDir) / ("grid-" + std::to_string(polygons) + ".lwo")).string();
    generated[path] = polygons;
    files.push_back(path);
  }
  for (const std::string& path : files) {
    std::string file = fs::path(path).filename().string();
    auto found = generated.find(path);
    // A fixture file is not in the map and gets 0, which tells writeGridOnce to leave it alone.
    std::size_t grid = found != generated.end() ? found->second : 0;
    // The lambdas capture by value because they run after this loop has ended, when its variables
    // are gone.
    benchmark::RegisterBenchmark(lwo2Name("modhost", file).c_str(),
                                 [=](benchmark::State& state) {
                                   if (!writeGridOnce(state, grid, path)) return;
                                   readWithHost(state, path);
                                 })
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(kMinTime)
        ->Repetitions(kRepetitions);
    benchmark::RegisterBenchmark(lwo2Name("assimp", file).c_str(),
                                 [=](benchmark::State& state) {
                                   if (!writeGridOnce(state, grid, path)) return;
                                   readWithAssimp(state, path);
                                 })
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(kMinTime)
        ->Repetitions(kRepetitions);
  }
  return files;
}

}  // namespace quorlex_bench
