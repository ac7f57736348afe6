#include "object/cube.h"

namespace modhost {

std::vector<std::array<float, 3>> cubePoints() {
  return {{-.5f, -.5f, -.5f}, {.5f, -.5f, -.5f}, {.5f, -.5f, .5f}, {-.5f, -.5f, .5f},
          {-.5f, .5f, -.5f},  {.5f, .5f, -.5f},  {.5f, .5f, .5f},  {-.5f, .5f, .5f}};
}

std::vector<CubeFace> cubeFaces() {
  return {{{0, 1, 2, 3}, "Green", ""},    {{0, 4, 5, 1}, "Blue", "Walls"},
          {{1, 5, 6, 2}, "Red", "Walls"}, {{3, 2, 6, 7}, "Blue", "Walls"},
          {{0, 3, 7, 4}, "Red", "Walls"}, {{4, 7, 6, 5}, "Green", "Lid"}};
}

std::vector<std::pair<std::string, std::vector<std::uint32_t>>> cubeSets() {
  return {{"Top", {4, 5, 6, 7}}, {"NegZ", {0, 1, 4, 5}}, {"Diagonal", {0, 2, 6}}};
}

void addCube(ObjectBuilder& builder) {
  for (auto [x, y, z] : cubePoints()) builder.point(x, y, z);
  for (const CubeFace& face : cubeFaces()) {
    builder.polygon(face.points).surface(face.surface);
    if (!face.part.empty()) builder.part(face.part);
  }
  for (const auto& [name, points] : cubeSets()) builder.selectionSet(name, points);
}

}  // namespace modhost
