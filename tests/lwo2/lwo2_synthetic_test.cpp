// The synthetic fixtures, whose every point, polygon, tag and set is known.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "fixture_reading.h"
#include "lwo_bytes.h"
#include "synthetic_fixtures.h"

namespace {

using lwo_bytes::readFixture;
using lwo_bytes::selectionSet;
using lwo_bytes::tagsOf;
using modhost::kPart;
using modhost::kSurf;
using modhost::Layer;
using modhost::Object;
using Points = std::set<std::uint32_t>;

// Each committed synthetic fixture is its generator's output, byte for
// byte, so neither can drift from the other (the target
// regenerate_lwo_fixtures rewrites the files).
TEST(SyntheticFixtures, AreTheirGeneratorsOutput) {
  for (const lwo_fixtures::SyntheticFixture& fixture : lwo_fixtures::syntheticFixtures()) {
    std::ifstream in(std::string(QUORLEX_LWO_FIXTURES) + "/" + fixture.file, std::ios::binary);
    ASSERT_TRUE(in) << fixture.file;
    const std::vector<std::uint8_t> committed((std::istreambuf_iterator<char>(in)), {});
    const std::vector<std::uint8_t> generated = fixture.bytes();
    auto [at, _] =
        std::mismatch(committed.begin(), committed.end(), generated.begin(), generated.end());
    EXPECT_TRUE(committed == generated)
        << fixture.file << ": " << committed.size() << " bytes committed, " << generated.size()
        << " generated, the first difference at byte " << (at - committed.begin())
        << "; run the target regenerate_lwo_fixtures";
  }
}

// Copies each polygon's span into a vector, because std::span has no operator== and the tests
// compare whole layers against nested vectors in one step.
std::vector<std::vector<std::uint32_t>> pointLists(const Layer& layer) {
  std::vector<std::vector<std::uint32_t>> lists;
  for (std::size_t i = 0; i < layer.polygonCount(); ++i) {
    std::span<const std::uint32_t> points = layer.polygonPoints(i);
    lists.emplace_back(points.begin(), points.end());
  }
  return lists;
}

std::vector<std::string> typesOf(const Layer& layer) {
  std::vector<std::string> types;
  for (modhost::FourCC type : layer.polygonTypes()) types.push_back(modhost::fourCCText(type));
  return types;
}

// The size check guards the indexing below it. A failed ASSERT leaves only this helper, so the
// calling test carries on with its next line. The positions are compared exactly, which works
// because 0.5 has an exact float form.
void expectCubePoints(const Layer& layer) {
  const std::vector<std::array<float, 3>> cube = lwo_bytes::cubePoints();
  ASSERT_EQ(layer.pointCount(), cube.size());
  for (std::size_t i = 0; i < cube.size(); ++i) EXPECT_EQ(layer.position(i), cube[i]);
}

TEST(SyntheticFixtures, CubeSetsHoldEveryFaceTagAndSet) {
  Object object = readFixture("synthetic/cube_sets.lwo");
  ASSERT_EQ(object.layers.size(), 1u);
  const Layer& layer = object.layers[0];
  EXPECT_EQ(layer.name, "Cube");
  EXPECT_EQ(layer.number, 0);
  // No parent is an empty value and not 0, since 0 is a real layer number: the spire in the
  // two-layer fixture has parent 0.
  EXPECT_FALSE(layer.parent);
  expectCubePoints(layer);
  EXPECT_EQ(pointLists(layer), lwo_bytes::cubeQuads());
  std::vector<std::string> surfaces, parts;
  // Both lists follow polygon order. The first face has part "", which is also what tagsOf gives
  // for a polygon without a tag of that type.
  for (const lwo_bytes::CubeFace& face : lwo_bytes::cubeFaces()) {
    surfaces.push_back(face.surface);
    parts.push_back(face.part);
  }
  EXPECT_EQ(tagsOf(layer, kSurf), surfaces);
  EXPECT_EQ(tagsOf(layer, kPart), parts);
  for (const auto& [name, points] : lwo_bytes::cubeSets())
    EXPECT_EQ(selectionSet(object, layer, name), Points(points.begin(), points.end())) << name;
  for (const modhost::VertexMapDecl& map : object.vertexMaps) {
    EXPECT_EQ(map.type, modhost::kPick);
    EXPECT_EQ(map.dimension, 0);
  }
  // With the three lookups above, this count shows that the file declares no map besides Top, NegZ
  // and Diagonal.
  EXPECT_EQ(object.vertexMaps.size(), 3u);
}

TEST(SyntheticFixtures, GridCheckerFollowsItsFormula) {
  Object object = readFixture("synthetic/grid_checker.lwo");
  ASSERT_EQ(object.layers.size(), 1u);
  const Layer& layer = object.layers[0];
  EXPECT_EQ(layer.name, "Grid");
  ASSERT_EQ(layer.pointCount(), 121u);
  ASSERT_EQ(layer.polygonCount(), 100u);
  std::vector<std::string> surfaces = tagsOf(layer, kSurf);
  std::vector<std::string> parts = tagsOf(layer, kPart);
  Points border;
  Points diagonal;
  for (std::uint32_t j = 0; j <= 10; ++j) {
    for (std::uint32_t i = 0; i <= 10; ++i) {
      // A row has 11 points but only 10 quads, so points and polygons need separate indices. For i
      // = 3, j = 2 the point is 25, the polygon is 23, and its corners are 25, 36, 37, 26; that
      // quad is "Black" and "Left".
      std::uint32_t p = 11 * j + i;
      EXPECT_EQ(layer.position(p), (std::array<float, 3>{float(i), 0.0f, float(j)}));
      if (i == 0 || j == 0 || i == 10 || j == 10) border.insert(p);
      if (i == j) diagonal.insert(p);
      // Points in the last row or column start no quad. The skip has to follow the set inserts,
      // which need those points, and without it i = 10 would give the polygon index of the next
      // row's first quad.
      if (i == 10 || j == 10) continue;
      std::uint32_t k = 10 * j + i;
      EXPECT_EQ(lwo_bytes::pointsOf(layer, k),
                (std::vector<std::uint32_t>{p, p + 11, p + 12, p + 1}));
      EXPECT_EQ(surfaces[k], (i + j) % 2 == 0 ? "White" : "Black") << k;
      EXPECT_EQ(parts[k], i < 5 ? "Left" : "Right") << k;
    }
  }
  EXPECT_EQ(selectionSet(object, layer, "Border"), border);
  EXPECT_EQ(selectionSet(object, layer, "Diagonal"), diagonal);
}

TEST(SyntheticFixtures, TwoLayersKeepTheirOwnPolygonsTagsAndSets) {
  Object object = readFixture("synthetic/two_layers.lwo");
  ASSERT_EQ(object.layers.size(), 2u);
  const Layer& base = object.layers[0];
  const Layer& spire = object.layers[1];

  EXPECT_EQ(base.number, 0);
  EXPECT_EQ(base.name, "Base");
  EXPECT_FALSE(base.parent);
  expectCubePoints(base);
  EXPECT_EQ(pointLists(base), lwo_bytes::cubeQuads());
  EXPECT_EQ(tagsOf(base, kSurf), std::vector<std::string>(6, "Stone"));
  EXPECT_EQ(tagsOf(base, kPart), std::vector<std::string>(6, "Plinth"));
  // The parentheses around the braced list keep the preprocessor from splitting it at its commas
  // into extra macro arguments.
  EXPECT_EQ(selectionSet(object, base, "Shared"), (Points{4, 5, 6, 7}));
  EXPECT_EQ(selectionSet(object, base, "BaseOnly"), (Points{0, 1, 2, 3}));
  // A set that has values only on the other layer reads as empty here, not as an error.
  EXPECT_EQ(selectionSet(object, base, "Apex"), Points{});

  EXPECT_EQ(spire.number, 1);
  EXPECT_EQ(spire.name, "Spire");
  EXPECT_EQ(spire.parent, 0);
  EXPECT_EQ(spire.pivot, (std::array<float, 3>{0.0f, 0.5f, 0.0f}));
  ASSERT_EQ(spire.pointCount(), 6u);
  EXPECT_EQ(spire.position(4), (std::array<float, 3>{0.0f, 1.5f, 0.0f}));
  // Point indices start again at 0 in this layer, although the base has eight points of its own.
  EXPECT_EQ(pointLists(spire),
            (std::vector<std::vector<std::uint32_t>>{
                {0, 4, 1}, {1, 4, 2}, {2, 4, 3}, {3, 4, 0}, {0, 1, 2, 3}, {5, 4}}));
  EXPECT_EQ(typesOf(spire),
            (std::vector<std::string>{"FACE", "FACE", "FACE", "FACE", "PTCH", "BONE"}));
  // Each POLS chunk's PTAGs count from 0 within that chunk.
  EXPECT_EQ(tagsOf(spire, kSurf),
            (std::vector<std::string>{"Gold", "Gold", "Gold", "Gold", "Stone", ""}));
  EXPECT_EQ(tagsOf(spire, kPart),
            (std::vector<std::string>{"Roof", "Roof", "Roof", "Roof", "", ""}));
  EXPECT_EQ(selectionSet(object, spire, "Shared"), (Points{0, 1, 2, 3}));
  EXPECT_EQ(selectionSet(object, spire, "Apex"), Points{4});
  EXPECT_EQ(selectionSet(object, spire, "BaseOnly"), Points{});

  // One declaration per name, values per layer.
  EXPECT_EQ(object.vertexMaps.size(), 3u);
}

TEST(SyntheticFixtures, Vx4GridReadsFourByteIndicesEverywhere) {
  Object object = readFixture("synthetic/vx4_grid.lwo");
  ASSERT_EQ(object.layers.size(), 1u);
  const Layer& layer = object.layers[0];
  EXPECT_EQ(layer.name, "VX4");
  ASSERT_EQ(layer.pointCount(), 257u * 257u);
  ASSERT_EQ(layer.polygonCount(), 65536u);
  // These are both ends of the first row, the start of the second, the last index that fits two
  // bytes (65279 = 0xFEFF), the first that needs four (65280 = 0xFF00), and the last point.
  for (std::uint32_t p : {0u, 256u, 257u, 65279u, 65280u, 66048u}) {
    std::uint32_t i = p % 257;
    std::uint32_t j = p / 257;
    EXPECT_EQ(layer.position(p), (std::array<float, 3>{float(i), float(j), 0.0f})) << p;
  }
  std::vector<std::string> surfaces = tagsOf(layer, kSurf);
  for (std::uint32_t k = 0; k < 65536; ++k) {
    // Rows hold 256 quads but 257 points, so the corner index gains one on the quad index with
    // each row. Quad 256 starts at point 257, and quad 65535 at 257 * 255 + 255 = 65790.
    std::uint32_t a = 257 * (k / 256) + k % 256;
    // ASSERT stops at the first mismatch, where EXPECT could print 65536 failures.
    ASSERT_EQ(lwo_bytes::pointsOf(layer, k),
              (std::vector<std::uint32_t>{a, a + 257, a + 258, a + 1}))
        << k;
    // The surface changes at polygon 65280, the first of the last row, so the tag changes exactly
    // where polygon indices outgrow two bytes.
    ASSERT_EQ(surfaces[k], k < 65280 ? "Low" : "High") << k;
  }
  Points high;
  // These 769 points are exactly the ones whose indices need the four-byte form.
  for (std::uint32_t p = 65280; p <= 66048; ++p) high.insert(p);
  EXPECT_EQ(selectionSet(object, layer, "HighPoints"), high);
  EXPECT_EQ(selectionSet(object, layer, "Corners"), (Points{0, 256, 65792, 66048}));
}

}  // namespace
