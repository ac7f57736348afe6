// The four views of generated objects at 1600 x 1200: the drawing alone (the
// object is built before the clock starts) and the PNG it is written to,
// median of several runs. Grids of quads against the target for 10^6
// polygons; objects of large polygons (1023 points each) against the target
// for 10^4, the smaller counts showing how the cost grows.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "grid_object.h"
#include "large_polygon_object.h"
#include "panel/png_file.h"
#include "view/view_drawing.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kTargetMs = 2000;       // 10^6 quads drawn
constexpr double kLargeTargetMs = 2000;  // 10^4 polygons of 1023 points drawn
constexpr int kRuns = 5;

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  std::string out = argc > 1 ? argv[1] : ".";
  std::string error;
  std::unique_ptr<modhost::view::ViewDrawing> drawing = modhost::view::ViewDrawing::open(&error);
  if (!drawing) {
    std::fprintf(stderr, "view bench: %s\n", error.c_str());
    return 1;
  }
  bool missed = false;
  // One row: the object drawn kRuns times, its medians against `targetMs`
  // (none when negative).
  auto row = [&](const char* shape, std::size_t polygons, modhost::Object& object, int percent,
                 double targetMs) {
    quorlex_bench::selectFraction(object.layers[0], percent);
    modhost::view::LayerSource layer(object.layers[0]);
    std::vector<double> draws, writes;
    for (int run = 0; run < kRuns; ++run) {
      Clock::time_point start = Clock::now();
      modhost::Framebuffer image = drawing->fourViews(layer, 1600, 1200);
      draws.push_back(millisecondsSince(start));
      start = Clock::now();
      std::string path = out + "/bench-view-" + shape + "-" + std::to_string(polygons) + "-" +
                         std::to_string(percent) + ".png";
      if (!modhost::writePng(path, image, &error)) {
        std::fprintf(stderr, "view bench: %s\n", error.c_str());
        return false;
      }
      writes.push_back(millisecondsSince(start));
    }
    double draw = median(draws);
    std::string verdict = "-";
    if (targetMs >= 0) {
      bool pass = draw <= targetMs;
      missed = missed || !pass;
      verdict =
          std::string(pass ? "PASS" : "MISS") + " (<= " + std::to_string(int(targetMs)) + " ms)";
    }
    std::printf("%-6s %-10zu %-9s %12.1f %12.1f  %s\n", shape, polygons,
                (std::to_string(percent) + " %").c_str(), draw, median(writes), verdict.c_str());
    std::fflush(stdout);
    return true;
  };
  std::printf("grid: quads; rings: polygons of %zu points\n", quorlex_bench::kLargePolygonPoints);
  std::printf("%-6s %-10s %-9s %12s %12s  %s\n", "shape", "polygons", "selected", "draw ms",
              "png ms", "target");
  for (std::size_t polygons : {std::size_t(10000), std::size_t(100000), std::size_t(1000000)})
    for (int percent : {0, 50}) {
      modhost::Object object = quorlex_bench::makeGrid(polygons);
      if (!row("grid", polygons, object, percent, polygons == 1000000 ? kTargetMs : -1)) return 1;
    }
  for (std::size_t polygons :
       {std::size_t(300), std::size_t(1000), std::size_t(3000), std::size_t(10000)})
    for (int percent : {0, 50}) {
      modhost::Object object = quorlex_bench::makeLargePolygons(polygons);
      if (!row("rings", polygons, object, percent, polygons == 10000 ? kLargeTargetMs : -1))
        return 1;
    }
  return missed ? 2 : 0;
}
