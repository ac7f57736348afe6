// The LWO2 writer, checked by reading its output back with the reader, and
// the shipped example object, checked against the program that makes it.
#include "lwo2_writer/lwo2_writer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "lwo2/lwo2_reader.h"
#include "modhost_process.h"
#include "object/object_builder.h"
#include "tower_object.h"

namespace modhost::lwo2 {
namespace {

Object readBack(const Object& object) {
  std::vector<std::uint8_t> bytes = writeObjectBytes(object);
  ReadResult read = readObjectBytes(bytes);
  EXPECT_FALSE(read.error) << (read.error ? describeError("written", *read.error) : "");
  EXPECT_TRUE(read.warnings.empty())
      << (read.warnings.empty() ? "" : describeError("written", read.warnings[0]));
  EXPECT_EQ(read.format, "LWO2");
  return read.object.value_or(Object{});
}

void expectSameGeometry(const Layer& read, const Layer& written) {
  EXPECT_EQ(read.number, written.number);
  EXPECT_EQ(read.name, written.name);
  EXPECT_EQ(read.parent, written.parent);
  ASSERT_EQ(read.pointCount(), written.pointCount());
  for (std::size_t i = 0; i < read.pointCount(); ++i)
    EXPECT_EQ(read.position(i), written.position(i)) << "point " << i;
  ASSERT_EQ(read.polygonCount(), written.polygonCount());
  for (std::size_t i = 0; i < read.polygonCount(); ++i) {
    EXPECT_EQ(fourCCText(read.polygonType(i)), fourCCText(written.polygonType(i))) << i;
    EXPECT_TRUE(std::ranges::equal(read.polygonPoints(i), written.polygonPoints(i)))
        << "polygon " << i;
  }
}

std::string tagOf(const Layer& layer, FourCC type, std::size_t polygon) {
  const PolygonTagColumn* column = layer.tagColumn(type);
  const std::string* tag = column != nullptr ? column->tagOf(polygon) : nullptr;
  return tag != nullptr ? *tag : "(none)";
}

TEST(Lwo2Writer, KeepsPolygonOrderAcrossTypesAndTheirTags) {
  ObjectBuilder b;
  b.layer(0, "Mixed");
  for (int i = 0; i < 6; ++i) b.point(float(i), float(i * i), -float(i));
  // Types interleaved: every change of type starts a new POLS chunk, and each
  // chunk's PTAGs count from its own first polygon.
  b.polygon({0, 1, 2}).surface("A").part("P");
  b.polygon({1, 2, 3, 4}, fourCC("PTCH")).surface("B");
  b.polygon({2, 3, 4}).surface("A").part("Q");
  b.polygon({0, 5}, fourCC("BONE")).part("P");
  b.polygon({}, fourCC("FACE"));
  b.polygon({5, 4, 3, 2, 1, 0}).surface("B").part("Q");
  Object written = b.build();
  Object read = readBack(written);
  ASSERT_EQ(read.layers.size(), 1u);
  expectSameGeometry(read.layers[0], written.layers[0]);
  const char* surfaces[] = {"A", "B", "A", "(none)", "(none)", "B"};
  const char* parts[] = {"P", "(none)", "Q", "P", "(none)", "Q"};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(tagOf(read.layers[0], kSurf, i), surfaces[i]) << "polygon " << i;
    EXPECT_EQ(tagOf(read.layers[0], kPart, i), parts[i]) << "polygon " << i;
  }
}

TEST(Lwo2Writer, WritesMapsOfEveryDimensionPerLayer) {
  ObjectBuilder b;
  b.layer(5, "Odd name length");
  for (int i = 0; i < 4; ++i) b.point(0, 0, float(i));
  b.vertexMapValue(fourCC("TXUV"), "UV", 1, {0.25f, 0.75f});
  b.vertexMapValue(fourCC("TXUV"), "UV", 3, {1, 0});
  b.vertexMapValue(fourCC("WGHT"), "W", 2, {0.5f});
  b.selectionSet("Set", {0, 3});
  b.layer(2, "");
  b.point(1, 1, 1);
  b.selectionSet("Set", {0});
  Object written = b.build();
  written.layers[1].parent = 5;
  Object read = readBack(written);
  ASSERT_EQ(read.layers.size(), 2u);
  expectSameGeometry(read.layers[0], written.layers[0]);
  expectSameGeometry(read.layers[1], written.layers[1]);

  auto uv = read.findVertexMap(fourCC("TXUV"), "UV");
  auto set = read.findVertexMap(kPick, "Set");
  ASSERT_TRUE(uv && set);
  EXPECT_EQ(read.vertexMaps[*uv].dimension, 2);
  EXPECT_EQ(read.vertexMaps[*set].dimension, 0);
  const VertexMapValues& uvValues = read.layers[0].maps.at(*uv);
  EXPECT_EQ(uvValues.entries(), 2u);
  ASSERT_TRUE(uvValues.has(1) && uvValues.has(3));
  EXPECT_FALSE(uvValues.has(0));
  const float* value = uvValues.valueOf(uvValues.entryOf(1));
  EXPECT_EQ(value[0], 0.25f);
  EXPECT_EQ(value[1], 0.75f);
  const VertexMapValues& setFirst = read.layers[0].maps.at(*set);
  EXPECT_TRUE(setFirst.has(0) && setFirst.has(3) && !setFirst.has(1));
  EXPECT_TRUE(read.layers[1].maps.at(*set).has(0));
}

TEST(Lwo2Writer, UsesFourByteIndicesFrom0xFF00) {
  ObjectBuilder b;
  constexpr std::uint32_t kPoints = 0xFF02;
  for (std::uint32_t i = 0; i < kPoints; ++i) b.point(float(i), 0, 0);
  b.polygon({0, 0xFEFF, 0xFF00, 0xFF01});
  b.selectionSet("Far", {0xFEFF, 0xFF01});
  Object written = b.build();
  Object read = readBack(written);
  ASSERT_EQ(read.layers.size(), 1u);
  ASSERT_EQ(read.layers[0].polygonCount(), 1u);
  EXPECT_TRUE(std::ranges::equal(read.layers[0].polygonPoints(0),
                                 std::vector<std::uint32_t>{0, 0xFEFF, 0xFF00, 0xFF01}));
  auto set = read.findVertexMap(kPick, "Far");
  ASSERT_TRUE(set);
  EXPECT_TRUE(read.layers[0].maps.at(*set).has(0xFF01));
  EXPECT_TRUE(read.layers[0].maps.at(*set).has(0xFEFF));
  EXPECT_FALSE(read.layers[0].maps.at(*set).has(0xFF00));
}

TEST(Lwo2Writer, RefusesWhatLwo2CannotHold) {
  ObjectBuilder b;
  b.point(0, 0, 0);
  b.polygon(std::vector<std::uint32_t>(1024, 0));
  std::string error;
  EXPECT_FALSE(writeObjectFile(b.build(), "/nonexistent-dir/x.lwo", error));
  EXPECT_NE(error.find("at most 1023 points"), std::string::npos) << error;
  ObjectBuilder fine;
  fine.point(0, 0, 0);
  EXPECT_FALSE(writeObjectFile(fine.build(), "/nonexistent-dir/x.lwo", error));
  EXPECT_NE(error.find("/nonexistent-dir/x.lwo: cannot be written"), std::string::npos) << error;
}

TEST(ExampleObject, TheCommittedFileIsWhatMakeExampleWrites) {
  std::vector<std::uint8_t> bytes = writeObjectBytes(quorlex::examples::buildTowerObject(),
                                                     quorlex::examples::towerWriteOptions());
  std::string committed = quorlex::test::readFile(quorlex::test::examplePath());
  EXPECT_EQ(committed, std::string(bytes.begin(), bytes.end()))
      << "examples/tower.lwo is stale: run build/make_example examples/tower.lwo";
}

TEST(ExampleObject, ReadsBackAsBuilt) {
  Object built = quorlex::examples::buildTowerObject();
  ReadResult read = readObjectFile(quorlex::test::examplePath());
  ASSERT_TRUE(read.object);
  ASSERT_EQ(read.object->layers.size(), built.layers.size());
  for (std::size_t i = 0; i < built.layers.size(); ++i)
    expectSameGeometry(read.object->layers[i], built.layers[i]);
}

}  // namespace
}  // namespace modhost::lwo2
