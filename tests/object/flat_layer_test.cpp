// The layer's flat arrays: polygons of any size (none included) cut out of
// one vertex array, and growth that keeps every polygon where it was.
#include <gtest/gtest.h>

#include <vector>

#include "object/object.h"

namespace {

using modhost::Layer;

std::vector<std::uint32_t> pointsOf(const Layer& layer, std::size_t polygon) {
  auto points = layer.polygonPoints(polygon);
  return {points.begin(), points.end()};
}

TEST(FlatLayer, PolygonsOfAnySizeKeepTheirPointsTypesAndFlags) {
  Layer layer;
  for (int i = 0; i < 5; ++i) layer.addPoint({float(i), 0, 0});
  layer.addPolygon(modhost::kFace, {0, 1, 2}, true);
  layer.addPolygon(modhost::fourCC("PTCH"), {});
  layer.addPolygon(modhost::fourCC("CURV"), {4, 3, 2, 1, 0});
  layer.reservePolygons(1, 1);  // growth moves nothing
  layer.addPolygon(modhost::kFace, {4});
  ASSERT_EQ(layer.polygonCount(), 4u);
  EXPECT_EQ(pointsOf(layer, 0), (std::vector<std::uint32_t>{0, 1, 2}));
  EXPECT_TRUE(pointsOf(layer, 1).empty());
  EXPECT_EQ(pointsOf(layer, 2), (std::vector<std::uint32_t>{4, 3, 2, 1, 0}));
  EXPECT_EQ(pointsOf(layer, 3), (std::vector<std::uint32_t>{4}));
  EXPECT_EQ(layer.polygonType(1), modhost::fourCC("PTCH"));
  EXPECT_EQ(layer.vertices().size(), 9u);
  EXPECT_EQ(layer.polygonStarts().size(), 5u);
  EXPECT_EQ(layer.selectedPolygons(), 1u);
  EXPECT_TRUE(layer.polygonSelected(0));

  layer.truncatePolygons(2);
  EXPECT_EQ(layer.polygonCount(), 2u);
  EXPECT_EQ(layer.vertices().size(), 3u);
  layer.addPolygon(modhost::kFace, {1, 2});
  EXPECT_EQ(pointsOf(layer, 2), (std::vector<std::uint32_t>{1, 2}));
  EXPECT_FALSE(layer.polygonSelected(2));
}

TEST(FlatLayer, MapsAreFoundByTypeAndNameAlsoAfterDirectChanges) {
  modhost::Object object;
  std::size_t uv = object.declareVertexMap(modhost::fourCC("TXUV"), "UV", 2);
  std::size_t set = object.declareVertexMap(modhost::kPick, "UV", 0);
  EXPECT_NE(uv, set);
  EXPECT_EQ(object.findVertexMap(modhost::kPick, "UV"), set);
  EXPECT_EQ(object.declareVertexMap(modhost::fourCC("TXUV"), "UV", 2), uv);
  // Declarations pushed directly are found too, the first of a repeated one.
  object.vertexMaps.push_back({modhost::kPick, "Late", 0});
  object.vertexMaps.push_back({modhost::kPick, "Late", 0});
  EXPECT_EQ(object.findVertexMap(modhost::kPick, "Late"), 2u);
  object.vertexMaps.resize(1);
  EXPECT_FALSE(object.findVertexMap(modhost::kPick, "UV"));
  EXPECT_EQ(object.findVertexMap(modhost::fourCC("TXUV"), "UV"), uv);
}

// Enough maps for the table to grow several times, with names that differ
// in one byte and types that share a name, each found as declared.
TEST(FlatLayer, ManyMapsAreFoundAfterTheIndexGrows) {
  modhost::Object object;
  constexpr std::size_t kMaps = 5000;
  for (std::size_t i = 0; i < kMaps; ++i)
    object.declareVertexMap(i % 2 == 0 ? modhost::kPick : modhost::fourCC("WGHT"),
                            "Set " + std::to_string(i / 2), 0);
  ASSERT_EQ(object.vertexMaps.size(), kMaps);
  for (std::size_t i = 0; i < kMaps; ++i) {
    const modhost::VertexMapDecl& decl = object.vertexMaps[i];
    ASSERT_EQ(object.findVertexMap(decl.type, decl.name), i) << i;
  }
  EXPECT_FALSE(object.findVertexMap(modhost::kPick, "Set 2500"));
  EXPECT_FALSE(object.findVertexMap(modhost::fourCC("TXUV"), "Set 0"));
  // A declaration renamed in place: its old name is gone, and the look-up
  // that found it gone indexes the maps afresh.
  object.vertexMaps[10].name = "Renamed";
  EXPECT_FALSE(object.findVertexMap(modhost::kPick, "Set 5"));
  EXPECT_EQ(object.findVertexMap(modhost::kPick, "Renamed"), 10u);
}

}  // namespace
