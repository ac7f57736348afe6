// Writes a benchmark grid as an LWO2 file, for timing programs that read
// objects (the validator): write_grid POLYGONS FILE [PERCENT-SELECTED].
#include <cstdio>
#include <cstdlib>
#include <string>

#include "grid_object.h"
#include "lwo2_writer/lwo2_writer.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: write_grid POLYGONS FILE [PERCENT-SELECTED]\n");
    return 2;
  }
  long long polygons = std::atoll(argv[1]);
  if (polygons < 1) {
    std::fprintf(stderr, "write_grid: POLYGONS must be at least 1, not %s\n", argv[1]);
    return 2;
  }
  modhost::Object grid = quorlex_bench::makeGrid(std::size_t(polygons));
  if (argc > 3) quorlex_bench::selectFraction(grid.layers[0], std::atoi(argv[3]));
  std::string error;
  if (!modhost::lwo2::writeObjectFile(grid, argv[2], error)) {
    std::fprintf(stderr, "write_grid: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
