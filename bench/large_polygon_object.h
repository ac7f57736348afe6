// An object of many large polygons for the benchmarks: each polygon half of
// a ring, 1023 points (the most an LWO2 polygon holds) along its two arcs,
// over a shared grid of points in rings around a cone, few enough for
// two-byte indices. The polygons overlap one another as in a dense model.
#pragma once

#include <cstddef>

#include "object/object.h"

namespace quorlex_bench {

inline constexpr std::size_t kLargePolygonPoints = 1023;

// One layer of `polygons` such half rings, nothing selected.
modhost::Object makeLargePolygons(std::size_t polygons);

}  // namespace quorlex_bench
