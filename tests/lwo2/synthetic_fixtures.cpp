#include "synthetic_fixtures.h"

#include <array>
#include <map>

#include "lwo2_writer/lwo2_writer.h"
#include "object/cube.h"
#include "object/object_builder.h"

namespace lwo_fixtures {

namespace {

using modhost::fourCC;
using modhost::ObjectBuilder;
using Bytes = std::vector<std::uint8_t>;

// The writer's bytes of `object`, each surface coloured by its first use.
Bytes written(const modhost::Object& object, const std::vector<std::string>& surfaces) {
  static constexpr std::array<std::array<float, 3>, 3> kColors = {
      {{0.8f, 0.2f, 0.2f}, {0.2f, 0.8f, 0.2f}, {0.2f, 0.2f, 0.8f}}};
  modhost::lwo2::WriteOptions options;
  for (std::size_t i = 0; i < surfaces.size(); ++i) options.surfaceColors[surfaces[i]] = kColors[i];
  return modhost::lwo2::writeObjectBytes(object, options);
}

// The shared cube (object/cube.h), one layer "Cube" numbered 0.
Bytes cubeSets() {
  ObjectBuilder b;
  b.layer(0, "Cube");
  modhost::addCube(b);
  return written(b.build(), {"Green", "Blue", "Red"});
}

// 11 x 11 points p(i,j) = 11j + i at (i, 0, j); 100 quads, polygon 10j + i
// on p(i,j): "White" where i + j is even, else "Black"; part "Left" for
// i < 5, else "Right". Sets: "Border" (i or j is 0 or 10), "Diagonal".
Bytes gridChecker() {
  ObjectBuilder b;
  b.layer(0, "Grid");
  auto p = [](std::uint32_t i, std::uint32_t j) { return 11 * j + i; };
  std::vector<std::uint32_t> border, diagonal;
  for (std::uint32_t j = 0; j <= 10; ++j)
    for (std::uint32_t i = 0; i <= 10; ++i) {
      b.point(float(i), 0, float(j));
      if (i == 0 || i == 10 || j == 0 || j == 10) border.push_back(p(i, j));
      if (i == j) diagonal.push_back(p(i, j));
    }
  for (std::uint32_t j = 0; j < 10; ++j)
    for (std::uint32_t i = 0; i < 10; ++i)
      b.polygon({p(i, j), p(i, j + 1), p(i + 1, j + 1), p(i + 1, j)})
          .surface((i + j) % 2 == 0 ? "White" : "Black")
          .part(i < 5 ? "Left" : "Right");
  b.selectionSet("Border", border);
  b.selectionSet("Diagonal", diagonal);
  return written(b.build(), {"White", "Black"});
}

// Layer 0 "Base": the cube's points and quads, all "Stone", part "Plinth".
// Layer 1 "Spire" (parent 0, pivot (0, 0.5, 0)): four "Gold" triangles of
// part "Roof" to an apex, a "Stone" patch and an untagged bone, so three
// POLS chunks. After TAGS, an unknown chunk of odd length that a reader
// must skip with its pad byte.
Bytes twoLayers() {
  ObjectBuilder b;
  b.layer(0, "Base");
  for (auto [x, y, z] : modhost::cubePoints()) b.point(x, y, z);
  for (const modhost::CubeFace& face : modhost::cubeFaces())
    b.polygon(face.points).surface("Stone").part("Plinth");
  b.selectionSet("Shared", {4, 5, 6, 7});
  b.selectionSet("BaseOnly", {0, 1, 2, 3});
  b.layer(1, "Spire");
  for (auto [x, y, z] : std::vector<std::array<float, 3>>{{-.5f, .5f, -.5f},
                                                          {.5f, .5f, -.5f},
                                                          {.5f, .5f, .5f},
                                                          {-.5f, .5f, .5f},
                                                          {0, 1.5f, 0},
                                                          {0, .5f, 0}})
    b.point(x, y, z);
  for (std::uint32_t k = 0; k < 4; ++k) b.polygon({k, 4, (k + 1) % 4}).surface("Gold").part("Roof");
  b.polygon({0, 1, 2, 3}, fourCC("PTCH")).surface("Stone");
  b.polygon({5, 4}, fourCC("BONE"));
  b.selectionSet("Shared", {0, 1, 2, 3});
  b.selectionSet("Apex", {4});
  modhost::Object object = b.build();
  object.layers[1].parent = 0;
  object.layers[1].pivot = {0, .5f, 0};
  Bytes bytes = written(object, {"Stone", "Gold"});

  // XTRA after TAGS (the first chunk), and the FORM's length grown by it.
  const Bytes extra = {'X', 'T', 'R', 'A', 0, 0, 0, 5, 1, 2, 3, 4, 5, 0};
  const std::size_t tagsLength = std::size_t(bytes[16]) << 24 | std::size_t(bytes[17]) << 16 |
                                 std::size_t(bytes[18]) << 8 | bytes[19];
  const std::size_t afterTags = 20 + tagsLength + tagsLength % 2;
  bytes.insert(bytes.begin() + std::ptrdiff_t(afterTags), extra.begin(), extra.end());
  const std::uint32_t form = std::uint32_t(bytes.size() - 8);
  for (int i = 0; i < 4; ++i) bytes[std::size_t(4 + i)] = std::uint8_t(form >> (24 - 8 * i));
  return bytes;
}

// 257 x 257 points p(i,j) = 257j + i at (i, j, 0) and 65,536 quads, so that
// indices past 0xFF00 take the 4-byte VX form in POLS, PTAG and the maps:
// polygon 256j + i on p(i,j), "Low" below 65,280, "High" from there.
// Sets: "HighPoints" 65,280-66,048 and the four "Corners".
Bytes vx4Grid() {
  ObjectBuilder b;
  b.layer(0, "VX4");
  for (std::uint32_t j = 0; j <= 256; ++j)
    for (std::uint32_t i = 0; i <= 256; ++i) b.point(float(i), float(j), 0);
  for (std::uint32_t j = 0; j < 256; ++j)
    for (std::uint32_t i = 0; i < 256; ++i) {
      const std::uint32_t a = 257 * j + i, k = 256 * j + i;
      b.polygon({a, a + 257, a + 258, a + 1}).surface(k < 65280 ? "Low" : "High");
    }
  std::vector<std::uint32_t> high;
  for (std::uint32_t point = 65280; point <= 66048; ++point) high.push_back(point);
  b.selectionSet("HighPoints", high);
  b.selectionSet("Corners", {0, 256, 65792, 66048});
  return written(b.build(), {"Low", "High"});
}

}  // namespace

const std::vector<SyntheticFixture>& syntheticFixtures() {
  static const std::vector<SyntheticFixture> fixtures = {
      {"synthetic/cube_sets.lwo", cubeSets},
      {"synthetic/grid_checker.lwo", gridChecker},
      {"synthetic/two_layers.lwo", twoLayers},
      {"synthetic/vx4_grid.lwo", vx4Grid},
  };
  return fixtures;
}

}  // namespace lwo_fixtures
