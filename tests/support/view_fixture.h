// Objects for the pictures' tests, whose polygons are seen face-on enough
// in each orthographic view to have an inside there.
#pragma once

#include <array>
#include <cstdint>

#include "object/object_builder.h"

namespace quorlex_test {

// Four parallelograms along the diagonal, tile k at k * (2, 2, 2) and spanned
// by (1, 0.5, 0) and (0, 1, 0.5), so that no two overlap in any of the Top,
// Front and Right views. Tiles 0 and 2 are "Stone", 1 and 3 "Glass"; tile k
// has the points 4k to 4k + 3.
inline constexpr int kTileCount = 4;

inline modhost::Object tilesObject() {
  modhost::ObjectBuilder builder;
  builder.layer(1, "Tiles");
  for (int k = 0; k < kTileCount; ++k) {
    float o = 2.0f * k;
    std::uint32_t a = builder.point(o, o, o);
    std::uint32_t b = builder.point(o + 1, o + 0.5f, o);
    std::uint32_t c = builder.point(o + 1, o + 1.5f, o + 0.5f);
    std::uint32_t d = builder.point(o, o + 1, o + 0.5f);
    builder.polygon({a, b, c, d}).surface(k % 2 == 0 ? "Stone" : "Glass");
  }
  return builder.build();
}

// The middle of tile k.
inline std::array<float, 3> tileCentre(int k) {
  float o = 2.0f * k;
  return {o + 0.5f, o + 0.75f, o + 0.25f};
}

}  // namespace quorlex_test
