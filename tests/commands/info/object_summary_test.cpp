// The object summary of `modhost info`.
#include "commands/info/object_summary.h"

#include <gtest/gtest.h>

#include "object/object_builder.h"

namespace modhost::cli {
namespace {

TEST(ObjectSummary, CountsPerLayerByStringWithUntaggedPolygonsApart) {
  ObjectBuilder b;
  b.layer(3, "First");
  for (int i = 0; i < 4; ++i) b.point(float(i), 0, 0);
  b.polygon({0, 1, 2}).surface("Red").part("A");
  b.polygon({1, 2, 3}, fourCC("PTCH")).surface("Blue");
  b.polygon({0, 3}).surface("Red").part("A");
  b.polygon({2}, fourCC("BONE"));
  b.selectionSet("S", {0, 2});
  b.vertexMapValue(fourCC("RGB "), "Paint", 1, {1, 0, 0});
  b.layer(1, "Second");
  b.point(0, 0, 0);
  b.selectionSet("T", {0});
  Object object = b.build();
  object.layers[1].parent = 3;

  std::vector<LayerSummary> layers = summarize(object);
  ASSERT_EQ(layers.size(), 2u);
  const LayerSummary& first = layers[0];
  EXPECT_EQ(first.number, 3);
  EXPECT_EQ(first.points, 4u);
  EXPECT_EQ(first.polygons, 4u);
  EXPECT_EQ(first.polygonTypes, (std::vector<NamedCount>{{"FACE", 2}, {"PTCH", 1}, {"BONE", 1}}));
  EXPECT_EQ(first.surfaces, (std::vector<NamedCount>{{"Red", 2}, {"Blue", 1}}));
  EXPECT_EQ(first.withoutSurface, 1u);
  EXPECT_EQ(first.parts, (std::vector<NamedCount>{{"A", 2}}));
  EXPECT_EQ(first.withoutPart, 2u);
  EXPECT_EQ(first.selectionSets, (std::vector<NamedCountView>{{"S", 2}}));
  ASSERT_EQ(first.vertexMaps.size(), 2u) << "T has no entry in this layer";
  EXPECT_EQ(first.vertexMaps[1].type, "RGB ");
  EXPECT_EQ(first.vertexMaps[1].dimension, 3);
  EXPECT_EQ(first.vertexMaps[1].entries, 1u);
  const LayerSummary& second = layers[1];
  EXPECT_EQ(second.parent, 3);
  EXPECT_EQ(second.selectionSets, (std::vector<NamedCountView>{{"T", 1}}));
  EXPECT_TRUE(second.surfaces.empty());
  EXPECT_TRUE(second.polygonTypes.empty());
}

}  // namespace
}  // namespace modhost::cli
