// Every copied fixture against the figures of an independent reader's
// summary of the same files (the fixtures' summary.json).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "lwo2/lwo2_reader.h"
#include "object_invariants.h"

namespace {

using modhost::fourCCText;
using modhost::Layer;
using modhost::Object;

// Figures for the polygons of one type in a layer. Polygons with more than 4 points show only in
// count and maxVertices: 1735 faces with 288 triangles and 1446 quads leave one larger face, the
// one of 24 points.
struct ExpectedPolygons {
  std::string type;
  std::size_t count;
  std::size_t maxVertices;
  std::map<std::size_t, std::size_t> bySize;  // sizes up to 4; larger ones are the rest
};

// A vertex map as one layer uses it: entries counts that layer's points in the map, while the
// other fields come from the object's declaration. Selection sets (PICK) have dimension 0.
struct ExpectedMap {
  std::string type;
  std::string name;
  int dimension;
  std::size_t entries;
};

// Layers are matched by position in the object, not by number, and the numbers need not ascend:
// assimp_hierarchy.lwo lists 3, 4, 2, 1.
struct ExpectedLayer {
  int number;
  std::string name;
  std::uint16_t flags;
  // Holds a layer number, not a position, and nullopt for a layer without a parent. In
  // assimp_hierarchy.lwo layer 3, at position 0, has parent 4, at position 1.
  std::optional<int> parent;
  std::array<float, 3> pivot;
  std::size_t points;
  std::vector<ExpectedPolygons> polygons;
  // Polygons without a tag of the type are not counted, so the counts may add up to less than the
  // polygon count: the PART tags of cube_sets.lwo cover 1 + 4 of its 6 faces.
  std::map<std::string, std::map<std::string, std::size_t>> tags;  // type -> name -> polygons
  // Lists only the maps with entries on this layer, in the object's declaration order.
  std::vector<ExpectedMap> maps;
};

// The file path is relative to the fixtures directory and also gives the test its name.
struct ExpectedFixture {
  std::string file;
  std::vector<ExpectedLayer> layers;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of the
// type. A failure then shows the file name instead of a dump of the struct's bytes.
void PrintTo(const ExpectedFixture& fixture, std::ostream* out) { *out << fixture.file; }

// Built on the first call and shared by later ones. The order of layers and maps within a fixture
// matters, because the test compares both by position.
const std::vector<ExpectedFixture>& fixtures() {
  // The last entry, vx4_grid.lwo, has 66049 points, so its highest point indices do not fit in 16
  // bits.
  static const std::vector<ExpectedFixture> table = {
      {"assimp_ModoExport_vertNormals.lwo",
       {{0,
         "",
         0,
         std::nullopt,
         {0, 0, 0},
         266,
         {{"FACE", 288, 4, {{3, 48}, {4, 240}}}},
         {{"SURF", {{"Default", 288}}}},
         {{"NORM", "vert_normals", 3, 266}}}}},
      {"assimp_Subdivision.lwo",
       {{0,
         "",
         0,
         std::nullopt,
         {0, 0, 0},
         26,
         {{"PTCH", 24, 4, {{4, 24}}}},
         {{"COLR", {{"DkBlu", 24}}}, {"SURF", {{"Default", 24}}}},
         {}}}},
      {"assimp_UglyVertexColors.lwo",
       {{0,
         "",
         0,
         std::nullopt,
         {0, 0, 0},
         1628,
         {{"FACE", 1735, 24, {{3, 288}, {4, 1446}}}},
         {{"COLR", {{"DkBlu", 1735}}},
          {"SURF", {{"Default", 572}, {"Default2", 759}, {"Textured", 404}}}},
         {{"RGB ", "MyVColor", 3, 830}, {"TXUV", "Texture", 2, 266}}}}},
      {"assimp_box_2vc_1unused.lwo",
       {{0,
         "",
         0,
         std::nullopt,
         {0, 0, 0},
         218,
         {{"FACE", 195, 18, {{4, 192}}}},
         {{"COLR", {{"DkBlu", 195}}}, {"SURF", {{"Default", 195}}}},
         {{"TXUV", "testUV0", 2, 218},
          {"TXUV", "testUV1", 2, 218},
          {"RGBA", "Vertex Color 0", 4, 218},
          {"RGBA", "Vertex Color_Unused", 4, 218}}}}},
      {"assimp_concave_polygon.lwo",
       {{0,
         "concave_polygon",
         0,
         std::nullopt,
         {0, 0, 0},
         64,
         {{"FACE", 1, 66, {}}},
         {{"SURF", {{"test_Smoothing", 1}}}},
         {}}}},
      {"assimp_hierarchy.lwo",
       {{3,
         "ChildOfRoot0",
         0,
         4,
         {0, 0, 0},
         8,
         {{"FACE", 6, 4, {{4, 6}}}},
         {{"COLR", {{"DkBlu", 6}}}, {"SURF", {{"BoxOnLayer3", 6}}}},
         {}},
        {4,
         "RootOfHierarchy",
         0,
         std::nullopt,
         {0, 0, 0},
         266,
         {{"FACE", 288, 4, {{3, 48}, {4, 240}}}},
         {{"COLR", {{"DkBlu", 288}}}, {"SURF", {{"Default", 288}}}},
         {{"WGHT", "Weight=", 1, 266}, {"WGHT", "Weight0", 1, 266}}},
        {2,
         "GrandChildOfRoot0",
         0,
         3,
         {0.800000011920929f, 0, 1.350000023841858f},
         8,
         {{"FACE", 6, 4, {{4, 6}}}},
         {{"COLR", {{"DkBlu", 6}}}, {"SURF", {{"Default", 6}}}},
         {}},
        {1,
         "ChildOfRoot1",
         0,
         4,
         {-2.75f, 0, -0.8500000238418579f},
         8,
         {{"FACE", 6, 4, {{4, 6}}}},
         {{"COLR", {{"DkBlu", 6}}}, {"SURF", {{"RedBox", 6}}}},
         {}}}},
      {"blender-import-lwo_box11.lwo",
       {{0,
         "",
         0,
         std::nullopt,
         {0, 0, 0},
         40,
         {{"FACE", 30, 4, {{4, 30}}}},
         {{"COLR", {{"DkBlu", 30}}},
          {"SURF", {{"1side", 1},  {"1sideb", 1}, {"1sidec", 1}, {"1sided", 1}, {"2side", 1},
                    {"2sideb", 1}, {"2sidec", 1}, {"2sided", 1}, {"2sidee", 1}, {"3side", 1},
                    {"3sideb", 1}, {"3sidec", 1}, {"4side", 1},  {"4sideb", 1}, {"4sidec", 1},
                    {"5side", 1},  {"5sideb", 1}, {"5sidec", 1}, {"6side", 1},  {"6sideb", 1},
                    {"6sidec", 1}, {"xxx", 2},    {"yyy", 2},    {"zzz", 5}}}},
         {}}}},
      {"blender-import-lwo_box4-uv-layers.lwo",
       {{1,
         "",
         0,
         std::nullopt,
         {0, 0, 0},
         798,
         {{"FACE", 864, 4, {{3, 144}, {4, 720}}}},
         {{"COLR", {{"DkBlu", 864}}}, {"SURF", {{"Left", 864}}}},
         {}},
        {0,
         "",
         0,
         std::nullopt,
         {0, 0, 0},
         8,
         {{"FACE", 6, 4, {{4, 6}}}},
         {{"COLR", {{"DkBlu", 6}}},
          {"SURF",
           {{"Back", 1}, {"Bottom", 1}, {"Front", 1}, {"Left", 1}, {"Right", 1}, {"Top", 1}}}},
         {{"TXUV", "Texture", 2, 8}}},
        {9,
         "",
         0,
         std::nullopt,
         {0, 0, 0},
         554,
         {{"FACE", 576, 4, {{3, 48}, {4, 528}}}},
         {{"COLR", {{"DkBlu", 576}}}, {"SURF", {{"Default", 576}}}},
         {}},
        {2,
         "",
         0,
         std::nullopt,
         {0, 0, 0},
         175,
         {{"FACE", 89, 89, {{4, 87}}}},
         {{"COLR", {{"DkBlu", 89}}}, {"SURF", {{"Default", 89}}}},
         {}}}},
      {"blender-import-lwo_ngon3.lwo",
       {{0,
         "",
         0,
         std::nullopt,
         {0, 0, 0},
         4630,
         {{"FACE", 3492, 143, {{3, 68}, {4, 2830}}}},
         {{"COLR", {{"DkBlu", 3492}}},
          {"SURF",
           {{"inc_hull", 952},
            {"inc_hull_dark", 2},
            {"inc_hull_grid", 560},
            {"inc_hull_grid2", 1104},
            {"inc_hull_light", 606},
            {"inc_lifepod", 12},
            {"inc_window_edge", 256}}}},
         {{"TXUV", "newuv", 2, 4572}, {"TXUV", "wb_whole", 2, 46}}}}},
      {"synthetic/cube_sets.lwo",
       {{0,
         "Cube",
         0,
         std::nullopt,
         {0, 0, 0},
         8,
         {{"FACE", 6, 4, {{4, 6}}}},
         {{"SURF", {{"Blue", 2}, {"Green", 2}, {"Red", 2}}}, {"PART", {{"Lid", 1}, {"Walls", 4}}}},
         {{"PICK", "Top", 0, 4}, {"PICK", "NegZ", 0, 4}, {"PICK", "Diagonal", 0, 3}}}}},
      {"synthetic/grid_checker.lwo",
       {{0,
         "Grid",
         0,
         std::nullopt,
         {0, 0, 0},
         121,
         {{"FACE", 100, 4, {{4, 100}}}},
         {{"SURF", {{"Black", 50}, {"White", 50}}}, {"PART", {{"Left", 50}, {"Right", 50}}}},
         {{"PICK", "Border", 0, 40}, {"PICK", "Diagonal", 0, 11}}}}},
      {"synthetic/two_layers.lwo",
       {{0,
         "Base",
         0,
         std::nullopt,
         {0, 0, 0},
         8,
         {{"FACE", 6, 4, {{4, 6}}}},
         {{"SURF", {{"Stone", 6}}}, {"PART", {{"Plinth", 6}}}},
         {{"PICK", "Shared", 0, 4}, {"PICK", "BaseOnly", 0, 4}}},
        {1,
         "Spire",
         0,
         0,
         {0, 0.5f, 0},
         6,
         {{"FACE", 4, 3, {{3, 4}}}, {"PTCH", 1, 4, {{4, 1}}}, {"BONE", 1, 2, {{2, 1}}}},
         {{"SURF", {{"Gold", 4}, {"Stone", 1}}}, {"PART", {{"Roof", 4}}}},
         {{"PICK", "Shared", 0, 4}, {"PICK", "Apex", 0, 1}}}}},
      {"synthetic/vx4_grid.lwo",
       {{0,
         "VX4",
         0,
         std::nullopt,
         {0, 0, 0},
         66049,
         {{"FACE", 65536, 4, {{4, 65536}}}},
         {{"SURF", {{"High", 256}, {"Low", 65280}}}},
         {{"PICK", "HighPoints", 0, 769}, {"PICK", "Corners", 0, 4}}}}},
  };
  return table;
}

// A polygon without a tag gives a null pointer and is skipped, and a type that tags no polygon
// gets no entry at all. The expected table must follow the same rule, since the two nested maps
// are compared whole.
std::map<std::string, std::map<std::string, std::size_t>> tagCounts(const Layer& layer) {
  std::map<std::string, std::map<std::string, std::size_t>> counts;
  for (const modhost::PolygonTagColumn& column : layer.tags)
    for (std::size_t polygon = 0; polygon < layer.polygonCount(); ++polygon)
      if (const std::string* tag = column.tagOf(polygon)) ++counts[fourCCText(column.type)][*tag];
  return counts;
}

// The same index m serves the object's declarations and the layer's data, so the order is that of
// declaration. Maps without entries here are left out: two_layers.lwo declares "Apex" for the
// object, but only its second layer has a point in it.
std::vector<ExpectedMap> mapsWithEntries(const Object& object, const Layer& layer) {
  std::vector<ExpectedMap> maps;
  for (std::size_t m = 0; m < layer.maps.size(); ++m)
    if (layer.maps[m].entries() > 0)
      maps.push_back({fourCCText(object.vertexMaps[m].type), object.vertexMaps[m].name,
                      object.vertexMaps[m].dimension, layer.maps[m].entries()});
  return maps;
}

// Groups the layer's polygons by type and compares each group with the expected figures, whatever
// the order of the types. It returns void because the ASSERT below needs that; a failure there
// leaves this function, not the calling test.
void expectPolygons(const Layer& layer, const std::vector<ExpectedPolygons>& expected) {
  std::map<std::string, ExpectedPolygons> actual;
  for (std::size_t i = 0; i < layer.polygonCount(); ++i) {
    // The first polygon of a type creates a zeroed entry. Its type field stays empty, as the map
    // key carries the type.
    ExpectedPolygons& figures = actual[fourCCText(layer.polygonType(i))];
    const std::size_t size = layer.polygonPoints(i).size();
    ++figures.count;
    figures.maxVertices = std::max(figures.maxVertices, size);
    // Larger sizes are left out to match the table, where they are only implied by the count.
    if (size <= 4) ++figures.bySize[size];
  }
  // With as many types on both sides and each wanted type found below, no unexpected type can go
  // unnoticed.
  ASSERT_EQ(actual.size(), expected.size());
  for (const ExpectedPolygons& want : expected) {
    SCOPED_TRACE(want.type);
    // A type the layer lacks yields a zeroed entry here, so it shows up as a wrong count.
    const ExpectedPolygons& got = actual[want.type];
    EXPECT_EQ(got.count, want.count);
    EXPECT_EQ(got.maxVertices, want.maxVertices);
    EXPECT_EQ(got.bySize, want.bySize);
  }
}

class FixtureTest : public testing::TestWithParam<ExpectedFixture> {};

// Checks one fixture from the outside in: the read itself, then the layers, then each layer's
// polygons, tags and maps. The ASSERTs guard what follows them, while EXPECT lets one run report
// several differing figures.
TEST_P(FixtureTest, MatchesTheSummaryFigures) {
  const ExpectedFixture& fixture = GetParam();
  modhost::lwo2::ReadResult result =
      modhost::lwo2::readObjectFile(std::string(QUORLEX_LWO_FIXTURES) + "/" + fixture.file);
  // Must come before the object is dereferenced. The message is evaluated only on failure, when
  // there is an error to read it from.
  ASSERT_FALSE(result.error) << result.error->message;
  EXPECT_EQ(result.format, "LWO2");
  // A fixture that reads with a warning fails too.
  EXPECT_TRUE(result.warnings.empty());
  EXPECT_EQ(lwo_bytes::brokenInvariant(result), "");
  const Object& object = *result.object;
  // Equal counts make indexing object.layers by the fixture's positions valid.
  ASSERT_EQ(object.layers.size(), fixture.layers.size());
  for (std::size_t i = 0; i < fixture.layers.size(); ++i) {
    SCOPED_TRACE("layer at position " + std::to_string(i));
    const Layer& layer = object.layers[i];
    const ExpectedLayer& want = fixture.layers[i];
    EXPECT_EQ(layer.number, want.number);
    EXPECT_EQ(layer.name, want.name);
    EXPECT_EQ(layer.flags, want.flags);
    EXPECT_EQ(layer.parent, want.parent);
    // EXPECT_FLOAT_EQ allows a difference of a few units in the last place.
    for (std::size_t axis = 0; axis < 3; ++axis)
      EXPECT_FLOAT_EQ(layer.pivot[axis], want.pivot[axis]);
    EXPECT_EQ(layer.pointCount(), want.points);
    expectPolygons(layer, want.polygons);
    EXPECT_EQ(tagCounts(layer), want.tags);
    // ExpectedMap has no equality operator, so the fields are compared one by one after the sizes
    // are known to match.
    std::vector<ExpectedMap> maps = mapsWithEntries(object, layer);
    ASSERT_EQ(maps.size(), want.maps.size());
    for (std::size_t m = 0; m < maps.size(); ++m) {
      EXPECT_EQ(maps[m].type, want.maps[m].type);
      EXPECT_EQ(maps[m].name, want.maps[m].name);
      EXPECT_EQ(maps[m].dimension, want.maps[m].dimension);
      EXPECT_EQ(maps[m].entries, want.maps[m].entries);
    }
  }
}

// GoogleTest accepts only letters, digits and underscores here: "synthetic/two_layers.lwo" becomes
// "synthetic_two_layers_lwo". Names must be unique, so two files may not differ only in
// punctuation. The cast is needed because isalnum is undefined for negative char values.
std::string fixtureName(const testing::TestParamInfo<ExpectedFixture>& info) {
  std::string name;
  for (char c : info.param.file) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(CopiedFixtures, FixtureTest, testing::ValuesIn(fixtures()), fixtureName);

}  // namespace
