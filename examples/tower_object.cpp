#include "tower_object.h"

#include "object/object_builder.h"

namespace quorlex::examples {

namespace {

using modhost::fourCC;
using modhost::ObjectBuilder;

// Layer 1, "Tower": four rings of four corners, ring r at height r; corner c
// of ring r is point 4r+c. Storey s has four walls (polygon 4s+k, k the side),
// then come the floor (12) and the roof (13).
void addTower(ObjectBuilder& b) {
  b.layer(1, "Tower");
  const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int ring = 0; ring < 4; ++ring)
    for (int c = 0; c < 4; ++c) {
      std::uint32_t point = b.point(corners[c][0], float(ring), corners[c][1]);
      b.vertexMapValue(fourCC("TXUV"), "Walls UV", point, {float(c) / 4, float(ring) / 3});
      if (ring > 0) b.vertexMapValue(fourCC("WGHT"), "Sway", point, {float(ring) / 3});
    }
  for (std::uint32_t storey = 0; storey < 3; ++storey)
    for (std::uint32_t side = 0; side < 4; ++side) {
      std::uint32_t next = (side + 1) % 4;
      b.polygon(
          {4 * storey + side, 4 * storey + next, 4 * storey + 4 + next, 4 * storey + 4 + side});
      // Brick below, glass above; the middle storey has glass on two sides.
      bool glass = storey == 2 || (storey == 1 && side % 2 == 1);
      b.surface(glass ? "Glass" : "Brick");
      b.part(storey == 0 ? "Ground Floor" : "Upper Floors");
    }
  b.polygon({3, 2, 1, 0}).surface("Concrete").part("Ground Floor");
  b.polygon({12, 13, 14, 15}).surface("Roof").part("Roof");
  b.selectionSet("Base", {0, 1, 2, 3});
  b.selectionSet("Top", {12, 13, 14, 15});
  b.selectionSet("Front", {0, 1, 4, 5, 8, 9, 12, 13});
  b.selectionSet("Left", {0, 3, 4, 7, 8, 11, 12, 15});
}

// Layer 2, "Flag", a child of the tower: a pole as a two-point polygon and
// a cloth of two subdivision patches.
void addFlag(ObjectBuilder& b) {
  b.layer(2, "Flag");
  b.point(0, 3, 0);        // 0: foot of the pole
  b.point(0, 4, 0);        // 1: top of the pole
  b.point(0, 3.5f, 0);     // 2
  b.point(0.5f, 4, 0);     // 3
  b.point(0.5f, 3.5f, 0);  // 4
  b.point(1, 4, 0);        // 5
  b.point(1, 3.5f, 0);     // 6
  b.polygon({0, 1}).surface("Pole").part("Flagpole");
  b.polygon({2, 4, 3, 1}, fourCC("PTCH")).surface("Cloth").part("Flag");
  b.polygon({4, 6, 5, 3}, fourCC("PTCH")).surface("Cloth").part("Flag");
  b.selectionSet("Top", {1, 3, 5});
  b.selectionSet("Pole", {0, 1});
}

}  // namespace

modhost::Object buildTowerObject() {
  ObjectBuilder b;
  addTower(b);
  addFlag(b);
  modhost::Object object = b.build();
  object.layers[1].parent = 1;
  return object;
}

modhost::lwo2::WriteOptions towerWriteOptions() {
  modhost::lwo2::WriteOptions options;
  options.surfaceColors = {
      {"Brick", {0.60f, 0.25f, 0.15f}},    {"Glass", {0.50f, 0.70f, 0.90f}},
      {"Concrete", {0.50f, 0.50f, 0.50f}}, {"Roof", {0.30f, 0.30f, 0.35f}},
      {"Pole", {0.80f, 0.80f, 0.80f}},     {"Cloth", {0.90f, 0.10f, 0.10f}},
  };
  return options;
}

}  // namespace quorlex::examples
