// Objects for the benchmarks: a grid of quads of any size, with 8 surfaces
// in column bands, 4 parts in row bands and 16 selection sets (PICK maps)
// that overlap, every point lying in two neighbouring sets.
#pragma once

#include <cstddef>
#include <cstdint>

#include "object/object.h"

namespace quorlex_bench {

inline constexpr int kSurfaces = 8;
inline constexpr int kParts = 4;
inline constexpr int kSelectionSets = 16;

struct GridShape {
  std::uint32_t columns = 0;  // quads per row
  std::uint32_t rows = 0;
};

// The squarest grid of exactly `polygons` quads.
GridShape gridShape(std::size_t polygons);

// One layer holding the grid, nothing selected.
modhost::Object makeGrid(std::size_t polygons);

// Selects `percent` % of the points and of the polygons (0: none), spread
// over the layer by a fixed hash so that neither the host nor the module
// sees a regular pattern.
void selectFraction(modhost::Layer& layer, int percent);

}  // namespace quorlex_bench
