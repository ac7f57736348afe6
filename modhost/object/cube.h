// The cube that modhost and its tests share: the unit cube around the
// origin (points 0-7), its six quads tagged with surfaces ("Green", "Blue",
// "Red") and parts ("Walls", "Lid"; the bottom has none), and three point
// selection sets ("Top" {4,5,6,7}, "NegZ" {0,1,4,5}, "Diagonal" {0,2,6}).
// The validator's built-in object is this cube and a little more
// (commands/validate/kit/builtin_object.h); the tests build it in memory
// (tests/support) and write it as LWO2 bytes (tests/lwo2/lwo_bytes).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "object/object_builder.h"

namespace modhost {

struct CubeFace {
  std::vector<std::uint32_t> points;
  std::string surface;
  std::string part;  // empty: none
};

std::vector<std::array<float, 3>> cubePoints();
std::vector<CubeFace> cubeFaces();
std::vector<std::pair<std::string, std::vector<std::uint32_t>>> cubeSets();

// The cube added to `builder`'s current layer: its points, its faces with
// their tags, and its selection sets, in that order.
void addCube(ObjectBuilder& builder);

}  // namespace modhost
