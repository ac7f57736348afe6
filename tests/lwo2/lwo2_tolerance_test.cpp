// Files with faults the reader accepts, and layouts that are legal but rare:
// what the object holds afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture_reading.h"
#include "lwo2/lwo2_reader.h"
#include "lwo_bytes.h"
#include "object_invariants.h"

namespace {

using lwo_bytes::Body;
using lwo_bytes::cubePoints;
using lwo_bytes::layerBody;
using lwo_bytes::LwoFile;
using lwo_bytes::pointsBody;
using lwo_bytes::polygonsBody;
using lwo_bytes::polygonTagsBody;
using lwo_bytes::selectionSet;
using lwo_bytes::tagsBody;
using lwo_bytes::tagsOf;
using lwo_bytes::vertexMapBody;
using modhost::kPart;
using modhost::kSurf;
using modhost::Layer;
using modhost::Object;
using modhost::lwo2::ReadResult;
using Points = std::set<std::uint32_t>;

// Every read through here also has its result checked for broken invariants, whether it holds an
// object or an error. The check is an EXPECT, so the caller still gets the result and can test its
// warnings.
ReadResult read(const lwo_bytes::Bytes& bytes) {
  ReadResult result = modhost::lwo2::readObjectBytes(bytes);
  EXPECT_EQ(lwo_bytes::brokenInvariant(result), "");
  return result;
}

// For files that must be read; warnings are not looked at, so a test about warnings calls read
// instead. ADD_FAILURE is used because the fatal gtest macros need a function returning void.
// After an error the caller gets a default Object, which is why tests assert the layer count
// before they index.
Object readOk(const lwo_bytes::Bytes& bytes) {
  ReadResult result = read(bytes);
  if (result.error) {
    ADD_FAILURE() << modhost::lwo2::describeError("bytes", *result.error);
    return {};
  }
  return std::move(*result.object);
}

// The cube's layer with its first quad.
LwoFile cubeWithOneQuad() {
  // The quad uses points 0 to 3 only, which leaves {4, 5, 6, 7} for a second polygon that shows
  // whether a later chunk was read.
  LwoFile file = lwo_bytes::cubeLayer();
  file.chunk("POLS", polygonsBody("FACE", {{0, 1, 2, 3}}));
  return file;
}

TEST(FormLength, PastTheEndIsClippedWithAWarning) {
  LwoFile file = cubeWithOneQuad();
  // The set length replaces the one bytes() would compute, and it is far larger than the few
  // hundred bytes of the file.
  file.formLength(100000);
  ReadResult result = read(file.bytes());
  ASSERT_TRUE(result.object);
  // The polygon is still there, so clipping the length loses none of the chunks that are present.
  EXPECT_EQ(result.object->layers[0].polygonCount(), 1u);
  ASSERT_EQ(result.warnings.size(), 1u);
  EXPECT_EQ(result.warnings[0].chunk, "FORM");
  EXPECT_NE(result.warnings[0].message.find("runs past the end"), std::string::npos);
}

TEST(FormLength, BytesAfterTheFormAreIgnored) {
  LwoFile file = cubeWithOneQuad();
  // The size has to be taken before the second POLS is added. The file is 188 bytes here, so the
  // FORM length becomes 180, leaving out the 8 bytes of the FORM id and the length field itself.
  // The added chunk then starts exactly where the FORM ends.
  std::size_t formSize = file.bytes().size();
  file.chunk("POLS", polygonsBody("FACE", {{4, 5, 6, 7}}));
  file.formLength(std::uint32_t(formSize - 8));
  ReadResult result = read(file.bytes());
  ASSERT_TRUE(result.object);
  // A count of 2 would mean that the reader went on past the FORM into the second POLS.
  EXPECT_EQ(result.object->layers[0].polygonCount(), 1u);
  ASSERT_EQ(result.warnings.size(), 1u);
  EXPECT_NE(result.warnings[0].message.find("after the end of the FORM are ignored"),
            std::string::npos);
}

TEST(Padding, OddChunksAreSkippedWithTheirPadAndAMissingLastPadIsAccepted) {
  LwoFile file = cubeWithOneQuad();
  file.chunk("XTRA", Body().u1(1).u1(2).u1(3));  // odd: a pad byte follows
  file.chunk("POLS", polygonsBody("FACE", {{4, 5, 6, 7}}));
  Object padded = readOk(file.bytes());
  ASSERT_EQ(padded.layers.size(), 1u);
  // The second polygon is found only if the skip covers 3 body bytes and the pad. One byte less
  // and the next header would be read from the wrong place.
  EXPECT_EQ(padded.layers[0].polygonCount(), 2u);

  LwoFile unpadded = cubeWithOneQuad();
  unpadded.chunk("XTRA", Body().u1(1));
  lwo_bytes::Bytes bytes = unpadded.bytes();
  bytes.pop_back();  // the pad byte of the last chunk
  // Byte 7 is the low byte of the big-endian FORM length. The length drops from 190 to 189, so one
  // byte is enough and nothing is borrowed from byte 6. Without this the length would run past the
  // end of the file, which is a different fault from the missing pad.
  bytes[7] = std::uint8_t(bytes[7] - 1);
  ReadResult result = read(bytes);
  ASSERT_TRUE(result.object);
  ASSERT_EQ(result.warnings.size(), 1u);
  EXPECT_EQ(result.warnings[0].chunk, "XTRA");
}

TEST(Padding, FewZeroBytesAfterTheLastChunkAreAccepted) {
  LwoFile file = cubeWithOneQuad();
  // The zeros go in without a header, but bytes() still counts them in the FORM length. Four bytes
  // are too few for a chunk header, which takes eight.
  file.raw({0, 0, 0, 0});
  ReadResult result = read(file.bytes());
  ASSERT_TRUE(result.object);
  ASSERT_EQ(result.warnings.size(), 1u);
  EXPECT_NE(result.warnings[0].message.find("4 zero bytes"), std::string::npos);
}

TEST(SkippedChunks, UnknownNestedAndParameterChunksAreSkippedByLength) {
  LwoFile file = cubeWithOneQuad();
  file.chunk("VMPA", Body().u4(0).u4(0));
  // The body looks like a nested form with a chunk header inside. Skipping by the outer length of
  // 12 means that none of it is parsed.
  file.chunk("FORM", Body().id("ILBM").id("BMHD").u4(0));
  file.chunk("BBOX", Body().vec(0, 0, 0).vec(1, 1, 1));
  // The COLR length of 14 covers three floats and the two-byte field after them. The empty s0
  // still takes two bytes, a NUL and its pad.
  file.chunk("SURF", Body().s0("Red").s0("").id("COLR").u2(14).vec(1, 0, 0).u2(0));
  // An unknown chunk whose body would be a valid POLS must not be read as one.
  file.chunk("ZZZZ", polygonsBody("FACE", {{0, 1, 2}}));
  Object object = readOk(file.bytes());
  ASSERT_EQ(object.layers.size(), 1u);
  EXPECT_EQ(object.layers[0].polygonCount(), 1u);
}

TEST(Layers, DataBeforeAnyLayrGoesToAnImplicitLayer) {
  LwoFile file;
  file.chunk("PNTS", pointsBody({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
  file.chunk("POLS", polygonsBody("FACE", {{0, 1, 2}}));
  // This layer has number 0 as well, the same as the implicit one. It still becomes a second
  // layer, and the chunks after it belong to it.
  file.chunk("LAYR", layerBody(0, "Named"));
  file.chunk("PNTS", pointsBody({{0, 0, 0}}));
  Object object = readOk(file.bytes());
  ASSERT_EQ(object.layers.size(), 2u);
  EXPECT_EQ(object.layers[0].number, 0);
  EXPECT_EQ(object.layers[0].name, "");
  EXPECT_EQ(object.layers[0].polygonCount(), 1u);
  EXPECT_EQ(object.layers[1].name, "Named");
  EXPECT_EQ(object.layers[1].pointCount(), 1u);
}

// Even with only a TAGS chunk the object has a layer, so code that takes layers[0] of a
// successfully read object finds one.
TEST(Layers, AFileWithoutGeometryHasOneEmptyLayer) {
  LwoFile file;
  file.chunk("TAGS", tagsBody({"Default"}));
  Object object = readOk(file.bytes());
  ASSERT_EQ(object.layers.size(), 1u);
  EXPECT_EQ(object.layers[0].pointCount(), 0u);
}

TEST(Layers, NumberFlagsPivotAndParentAreKeptAsWritten) {
  LwoFile file;
  // Written by hand because layerBody always adds a parent field and zero flags. This chunk ends
  // after the name, which must read as no parent.
  file.chunk("LAYR", Body().u2(9).u2(1).vec(1, 2, 3).s0("NoParentField"));
  file.chunk("LAYR", layerBody(2, "Child", 9, {4, 5, 6}));
  // A parent of -1 is written as 0xFFFF, which also reads as no parent. The repeated number 2 does
  // not merge this layer with the one before.
  file.chunk("LAYR", layerBody(2, "SameNumber", -1));
  Object object = readOk(file.bytes());
  ASSERT_EQ(object.layers.size(), 3u);
  EXPECT_EQ(object.layers[0].number, 9);
  EXPECT_EQ(object.layers[0].flags, 1);
  EXPECT_EQ(object.layers[0].pivot, (std::array<float, 3>{1, 2, 3}));
  EXPECT_FALSE(object.layers[0].parent);
  // The parent is kept as the layer number 9 from the file, not turned into position 0, where that
  // layer is stored.
  EXPECT_EQ(object.layers[1].parent, 9);
  EXPECT_EQ(object.layers[1].pivot, (std::array<float, 3>{4, 5, 6}));
  EXPECT_EQ(object.layers[2].number, 2);
  EXPECT_FALSE(object.layers[2].parent);
}

TEST(Points, SeveralPntsInALayerAppendAndLaterIndicesCountFromTheLatest) {
  LwoFile file;
  file.chunk("TAGS", tagsBody({"Set"}));
  file.chunk("LAYR", layerBody(0, ""));
  file.chunk("PNTS", pointsBody(cubePoints()));
  file.chunk("POLS", polygonsBody("FACE", {{0, 1, 2, 3}}));
  // Eight points come before these three, so in the chunks that follow index 0 means point 8. The
  // triangle {0, 1, 2} is stored as {8, 9, 10}, and entry 2 of the map becomes point 10.
  file.chunk("PNTS", pointsBody({{0, 2, 0}, {1, 2, 0}, {0, 3, 0}}));
  file.chunk("POLS", polygonsBody("FACE", {{0, 1, 2}}));
  file.chunk("VMAP", vertexMapBody("PICK", 0, "Late", {{2, {}}}));
  Object object = readOk(file.bytes());
  const Layer& layer = object.layers[0];
  ASSERT_EQ(layer.pointCount(), 11u);
  EXPECT_EQ(layer.position(10), (std::array<float, 3>{0, 3, 0}));
  ASSERT_EQ(layer.polygonCount(), 2u);
  EXPECT_EQ(lwo_bytes::pointsOf(layer, 1), (std::vector<std::uint32_t>{8, 9, 10}));
  EXPECT_EQ(selectionSet(object, layer, "Late"), Points{10});
}

// Geometry and maps interleaved over two layers, as the reader sizes its
// arrays from the chunks' lengths ahead of them: points, polygons and maps
// each arrive in several chunks, one POLS large enough for arrays of
// several MiB, a map of the first layer seen again in the second among
// new ones, and a PTAG that counts from the latest POLS.
TEST(Polygons, InterleavedChunksOverLayersKeepEveryIndex) {
  // With 70000 points, indices fall on both sides of the 0xFF00 limit between the two-byte and
  // four-byte forms. The largest product, 7 * 399999, still fits 32 bits.
  constexpr std::uint32_t kPoints = 70000, kTriangles = 400000;
  std::vector<std::array<float, 3>> points(kPoints);
  for (std::uint32_t i = 0; i < kPoints; ++i) points[i] = {float(i), float(i % 7), -1};
  // Built by hand because polygonsBody cannot force the long form. The first index of each
  // triangle takes four bytes and the others two or four, so triangles differ in size and their
  // number cannot be had by dividing the chunk length.
  Body many = Body().id("FACE");
  for (std::uint32_t t = 0; t < kTriangles; ++t)
    many.u2(3).vx(t % kPoints, true).vx((t + 1) % kPoints).vx((t * 7) % kPoints);

  LwoFile file;
  file.chunk("TAGS", tagsBody({"Skin"}));
  file.chunk("LAYR", layerBody(0, "One"));
  file.chunk("PNTS", pointsBody(cubePoints()));
  file.chunk("POLS", polygonsBody("FACE", {{0, 1, 2, 3}}));
  // This map comes before the second PNTS, so its entry 7 is point 7 of the cube and must stay so
  // when more points arrive.
  file.chunk("VMAP", vertexMapBody("PICK", 0, "Shared", {{7, {}}}));
  file.chunk("PNTS", pointsBody(points));
  file.chunk("POLS", many);
  file.chunk("POLS", polygonsBody("SUBD", {{69999, 0, 1}}));
  // Polygon 0 here is the SUBD triangle of the latest POLS. In the layer it is polygon 400001,
  // after one quad and 400000 triangles.
  file.chunk("PTAG", polygonTagsBody("SURF", {{0, 0}}));
  file.chunk("VMAP", vertexMapBody("WGHT", 1, "Heat", {{69999, {0.5f}}, {3, {0.25f}}}));
  file.chunk("LAYR", layerBody(1, "Two"));
  // The layer has no points yet, which is allowed because the map has no entries. Its name is
  // declared all the same.
  file.chunk("VMAP", vertexMapBody("PICK", 0, "Empty", {}));
  file.chunk("PNTS", pointsBody({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
  file.chunk("POLS", polygonsBody("FACE", {{2, 1, 0}}));
  // The name and type are already declared by the first layer, so this adds values and no
  // declaration. Its entry 1 counts within this layer's own points.
  file.chunk("VMAP", vertexMapBody("PICK", 0, "Shared", {{1, {}}}));
  file.chunk("VMAP", vertexMapBody("PICK", 0, "New", {{0, {}}, {2, {}}}));
  Object object = readOk(file.bytes());

  ASSERT_EQ(object.layers.size(), 2u);
  const Layer& one = object.layers[0];
  ASSERT_EQ(one.pointCount(), 8u + kPoints);
  // The 8 skips the cube's points. The expected position is (12345, 4, -1), since 12345 % 7 is 4,
  // and whole numbers of this size are exact in a float.
  EXPECT_EQ(one.position(8 + 12345), (std::array<float, 3>{12345, 12345 % 7, -1}));
  ASSERT_EQ(one.polygonCount(), 2u + kTriangles);
  EXPECT_EQ(lwo_bytes::pointsOf(one, 0), (std::vector<std::uint32_t>{0, 1, 2, 3}));
  // The samples take in both ends and triangles whose indices have wrapped. For t = 123457 the
  // remainders are 53457, 53458 and 24199, stored as 53465, 53466 and 24207.
  for (std::uint32_t t : {0u, 1u, 65535u, 123457u, kTriangles - 1}) {
    EXPECT_EQ(
        lwo_bytes::pointsOf(one, 1 + t),
        (std::vector<std::uint32_t>{8 + t % kPoints, 8 + (t + 1) % kPoints, 8 + (t * 7) % kPoints}))
        << t;
  }
  EXPECT_EQ(lwo_bytes::pointsOf(one, 1 + kTriangles),
            (std::vector<std::uint32_t>{8 + 69999, 8, 9}));
  EXPECT_EQ(one.polygonType(1 + kTriangles), modhost::fourCC("SUBD"));
  // The quad gives 4, the triangles 1200000 and the SUBD 3, so the flat vertex array has 1200007
  // entries with no gaps or leftovers from sizing it ahead.
  EXPECT_EQ(one.vertices().size(), 4u + 3 * kTriangles + 3);
  EXPECT_EQ(one.selectedPolygons(), 0u);
  EXPECT_EQ(one.selectedPoints(), 0u);
  EXPECT_EQ(tagsOf(one, kSurf).back(), "Skin");  // the SUBD, the latest POLS's polygon 0
  EXPECT_EQ(tagsOf(one, kSurf).front(), "");
  EXPECT_EQ(selectionSet(object, one, "Shared"), Points{7});
  // The index of a declaration in object.vertexMaps is also the index of its values in a layer's
  // maps.
  std::size_t heat = *object.findVertexMap(modhost::fourCC("WGHT"), "Heat");
  const modhost::VertexMapValues& heatValues = one.maps[heat];
  // The file lists point 69999 before point 3, but the points come back in ascending order.
  EXPECT_EQ(std::vector<std::uint32_t>(heatValues.points().begin(), heatValues.points().end()),
            (std::vector<std::uint32_t>{8 + 3, 8 + 69999}));

  const Layer& two = object.layers[1];
  ASSERT_EQ(two.pointCount(), 3u);
  EXPECT_EQ(lwo_bytes::pointsOf(two, 0), (std::vector<std::uint32_t>{2, 1, 0}));
  ASSERT_EQ(object.vertexMaps.size(), 4u);  // Shared, Heat, Empty, New
  EXPECT_EQ(selectionSet(object, two, "Shared"), Points{1});
  EXPECT_EQ(selectionSet(object, two, "New"), (Points{0, 2}));
  EXPECT_EQ(selectionSet(object, two, "Empty"), Points{});
}

TEST(Polygons, EveryTypeAndSizeIsKeptInFileOrderWithFlagsMasked) {
  // The points are all zero; only their number matters, as it has to cover index 1099.
  std::vector<std::array<float, 3>> points(1100);
  std::vector<std::uint32_t> longCurve(1029);
  for (std::uint32_t i = 0; i < longCurve.size(); ++i) longCurve[i] = i;
  // For CURV, bit 10 belongs to the vertex count and bit 12 is a flag to drop: 1024 + 5 gives the
  // 1029 points of longCurve. Masking this count as a FACE count is masked would leave 5 and
  // misread the rest of the chunk.
  Body curve = Body().id("CURV").u2(std::uint16_t((1u << 12) | (1u << 10) | 5u));
  for (std::uint32_t vertex : longCurve) curve.vx(vertex);

  LwoFile file;
  file.chunk("PNTS", pointsBody(points));
  // Three faces: one without points, one with a single point, and one whose count 0xFC03 has its
  // upper six bits set as flags, leaving 3. The repeated point 1 in the last must be kept.
  file.chunk("POLS", Body().id("FACE").u2(0).u2(1).vx(7).u2(0xFC03).vx(0).vx(1).vx(1));
  file.chunk("POLS", polygonsBody("MBAL", {{3}}));
  file.chunk("POLS", polygonsBody("LINE", {{1, 2}}));
  file.chunk("POLS", polygonsBody("SUBD", {{0, 1, 2, 3}}));
  file.chunk("POLS", polygonsBody("ABCD", {{4, 5, 6}}));  // unknown: kept so indices line up
  // Both indices are below 0xFF00 but written in four bytes; the reader has to go by the first
  // byte, not by the size of the value.
  file.chunk("POLS", Body().id("BONE").u2(2).vx(1000, true).vx(1099, true));
  file.chunk("POLS", curve);
  Object object = readOk(file.bytes());
  const Layer& layer = object.layers[0];
  std::vector<std::string> types;
  for (modhost::FourCC type : layer.polygonTypes()) types.push_back(modhost::fourCCText(type));
  EXPECT_EQ(types, (std::vector<std::string>{"FACE", "FACE", "FACE", "MBAL", "LINE", "SUBD", "ABCD",
                                             "BONE", "CURV"}));
  ASSERT_EQ(layer.polygonCount(), 9u);
  // A polygon without points still takes its place in the order, or the tags of later polygons
  // would shift.
  EXPECT_TRUE(layer.polygonPoints(0).empty());
  EXPECT_EQ(lwo_bytes::pointsOf(layer, 1), std::vector<std::uint32_t>{7});
  EXPECT_EQ(lwo_bytes::pointsOf(layer, 2), (std::vector<std::uint32_t>{0, 1, 1}));
  EXPECT_EQ(lwo_bytes::pointsOf(layer, 7), (std::vector<std::uint32_t>{1000, 1099}));
  EXPECT_EQ(lwo_bytes::pointsOf(layer, 8), longCurve);
}

TEST(PolygonTags, TagsCompareByStringAndRawTypesKeepTheirNumber) {
  LwoFile file;
  // "Shared" appears twice: parts use one copy, surfaces the other.
  file.chunk("TAGS", tagsBody({"Shared", "Other", "Shared"}));
  file.chunk("PNTS", pointsBody(cubePoints()));
  file.chunk("POLS", polygonsBody("FACE", {{0, 1, 2}, {1, 2, 3}, {2, 3, 4}}));
  file.chunk("PTAG", polygonTagsBody("PART", {{0, 0}, {1, 0}}));
  file.chunk("PTAG", polygonTagsBody("SURF", {{0, 2}, {1, 0}, {2, 1}}));
  // The entries are out of order, and 7 and 300 lie beyond the three tags. SMGP values are plain
  // numbers, so they come back as the texts "7" and "300" without a lookup in TAGS.
  file.chunk("PTAG", polygonTagsBody("SMGP", {{2, 7}, {0, 300}}));
  file.chunk("PTAG", polygonTagsBody("COLR", {{1, 1}, {1, 0}}));  // the later entry wins
  file.chunk("PTAG", Body().id("SURF"));                          // empty: nothing to tag
  Object object = readOk(file.bytes());
  const Layer& layer = object.layers[0];
  EXPECT_EQ(tagsOf(layer, kPart), (std::vector<std::string>{"Shared", "Shared", ""}));
  EXPECT_EQ(tagsOf(layer, kSurf), (std::vector<std::string>{"Shared", "Shared", "Other"}));
  // The SURF entries name tags 2, 0 and 1, but tags 2 and 0 are the same text, so the column
  // stores two strings.
  EXPECT_EQ(layer.tagColumn(kSurf)->strings.size(), 2u);
  EXPECT_EQ(tagsOf(layer, modhost::fourCC("SMGP")), (std::vector<std::string>{"300", "", "7"}));
  EXPECT_EQ(tagsOf(layer, modhost::fourCC("COLR")), (std::vector<std::string>{"", "Shared", ""}));
}

TEST(PolygonTags, ColumnsCoverPolygonsReadAfterTheTags) {
  LwoFile file;
  file.chunk("TAGS", tagsBody({"Red"}));
  file.chunk("PNTS", pointsBody(cubePoints()));
  file.chunk("POLS", polygonsBody("FACE", {{0, 1, 2}}));
  file.chunk("PTAG", polygonTagsBody("SURF", {{0, 0}}));
  // These polygons arrive when the SURF column already exists. The column has to grow with them
  // and leave them untagged, so that it still has one row for each polygon.
  file.chunk("POLS", polygonsBody("FACE", {{1, 2, 3}, {2, 3, 4}}));
  Object object = readOk(file.bytes());
  EXPECT_EQ(tagsOf(object.layers[0], kSurf), (std::vector<std::string>{"Red", "", ""}));
}

TEST(VertexMaps, AnyTypeAndDimensionIsKeptPerLayerUnderOneDeclaration) {
  LwoFile file;
  file.chunk("LAYR", layerBody(0, "A"));
  file.chunk("PNTS", pointsBody(cubePoints()));
  // Point 1 is listed twice; the later values replace the earlier ones, and the entry count stays
  // at 1. The type ends in a space because a chunk id is always four characters.
  file.chunk("VMAP", vertexMapBody("RGB ", 3, "Paint", {{1, {0.25f, 0.5f, 1}}, {1, {1, 1, 1}}}));
  // With dimension 0 an entry is only a point index, so the map has two entries and no values.
  file.chunk("VMAP", vertexMapBody("ODDD", 0, "Flags", {{0, {}}, {5, {}}}));
  file.chunk("VMAP", vertexMapBody("XTRA", 7, "Wide", {{3, {1, 2, 3, 4, 5, 6, 7}}}));
  file.chunk("VMAP", vertexMapBody("TXUV", 2, "Empty", {}));
  file.chunk("LAYR", layerBody(1, "B"));
  file.chunk("PNTS", pointsBody({{0, 0, 0}, {1, 1, 1}}));
  file.chunk("VMAP", vertexMapBody("RGB ", 3, "Paint", {{0, {0, 0, 1}}}));
  Object object = readOk(file.bytes());
  // Paint, Flags, Wide and Empty. The second layer's Paint shares the first declaration.
  ASSERT_EQ(object.vertexMaps.size(), 4u);
  std::size_t paint = *object.findVertexMap(modhost::fourCC("RGB "), "Paint");
  EXPECT_EQ(object.vertexMaps[paint].dimension, 3);
  const modhost::VertexMapValues& a = object.layers[0].maps[paint];
  EXPECT_EQ(a.entries(), 1u);  // the repeated entry replaced the first
  ASSERT_TRUE(a.has(1));
  // The values lie flat, one run of `dimension` floats for each entry, so one entry of dimension 3
  // gives three floats.
  EXPECT_EQ(std::vector<float>(a.values().begin(), a.values().end()),
            (std::vector<float>{1, 1, 1}));
  const modhost::VertexMapValues& b = object.layers[1].maps[paint];
  EXPECT_EQ(b.entries(), 1u);
  EXPECT_TRUE(b.has(0));
  EXPECT_FALSE(b.has(1));
  std::size_t flags = *object.findVertexMap(modhost::fourCC("ODDD"), "Flags");
  EXPECT_EQ(object.layers[0].maps[flags].entries(), 2u);
  EXPECT_TRUE(object.layers[0].maps[flags].values().empty());
  std::size_t wide = *object.findVertexMap(modhost::fourCC("XTRA"), "Wide");
  std::span<const float> wideValues = object.layers[0].maps[wide].values();
  EXPECT_EQ(std::vector<float>(wideValues.begin(), wideValues.end()),
            (std::vector<float>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_TRUE(object.findVertexMap(modhost::fourCC("TXUV"), "Empty"));
}

TEST(VertexMaps, DiscontinuousMapsAreCheckedButDoNotChangeTheObject) {
  LwoFile file;
  file.chunk("PNTS", pointsBody(cubePoints()));
  file.chunk("POLS", polygonsBody("FACE", {{0, 1, 2}}));
  // An entry holds a point index, a polygon index and then two values. The second VMAD has no
  // entries, which is accepted too.
  file.chunk("VMAD", Body().id("TXUV").u2(2).s0("UV").vx(0).vx(0).f4(0).f4(1));
  file.chunk("VMAD", Body().id("TXUV").u2(2).s0("UV"));
  Object object = readOk(file.bytes());
  EXPECT_TRUE(object.vertexMaps.empty());
}

TEST(Names, BytesThatAreNotUtf8AreKeptAsTheyAre) {
  // A hex escape runs on for as long as hex digits follow. The n here and the z below are not hex
  // digits, so each escape ends where it should.
  const std::string latin1 = "Gr\xFCn";
  const std::string control = "a\x01z";
  LwoFile file;
  file.chunk("TAGS", tagsBody({latin1}));
  file.chunk("LAYR", layerBody(0, control));
  file.chunk("PNTS", pointsBody(cubePoints()));
  file.chunk("POLS", polygonsBody("FACE", {{0, 1, 2}}));
  file.chunk("PTAG", polygonTagsBody("SURF", {{0, 0}}));
  file.chunk("VMAP", vertexMapBody("PICK", 0, latin1, {{0, {}}}));
  Object object = readOk(file.bytes());
  EXPECT_EQ(object.layers[0].name, control);
  EXPECT_EQ(tagsOf(object.layers[0], kSurf), std::vector<std::string>{latin1});
  EXPECT_EQ(object.vertexMaps[0].name, latin1);
}

TEST(Limits, TablesThatGrowByProductsOfCountsAreRefused) {
  // 1000 polygons and 200 tag types of one entry each need 200 per-polygon
  // columns.
  LwoFile file;
  file.chunk("PNTS", pointsBody(cubePoints()));
  file.chunk("POLS",
             polygonsBody("FACE", std::vector<std::vector<std::uint32_t>>(1000, {0, 1, 2})));
  std::size_t last = 0;
  for (int type = 0; type < 200; ++type) {
    // The ids run from T100 to T299, each four characters and different, so every PTAG starts a
    // new column for a single entry.
    std::string id = "T" + std::to_string(100 + type);
    last = file.chunk("PTAG", polygonTagsBody(id, {{0, 7}}));
  }
  ReadResult within = modhost::lwo2::readObjectBytes(file.bytes());
  ASSERT_TRUE(within.object);
  EXPECT_EQ(within.object->layers[0].tags.size(), 200u);

  modhost::lwo2::ReadLimits limits;
  // Room for 100 columns of 1000 four-byte cells, 400000 bytes, where the file needs 200 columns.
  // The same bytes are read without trouble under the default limits above.
  limits.tableBytes = 100 * 1000 * sizeof(std::int32_t);
  ReadResult refused = modhost::lwo2::readObjectBytes(file.bytes(), limits);
  ASSERT_TRUE(refused.error);
  EXPECT_EQ(refused.error->chunk, "PTAG");
  // `last` is the offset of the final PTAG, so the reader must give up before it gets there, not
  // after building all the tables.
  EXPECT_LT(refused.error->offset, last);
  EXPECT_NE(refused.error->message.find("tables would exceed"), std::string::npos);
}

TEST(Limits, SelectionSetsCostTheirEntriesNotTheLayersPoints) {
  // 100,000 points and 2000 one-entry maps: no per-point table is made, so
  // even a small table limit reads it.
  LwoFile file;
  file.chunk("PNTS", pointsBody(std::vector<std::array<float, 3>>(100000)));
  for (int map = 0; map < 2000; ++map)
    file.chunk("VMAP", vertexMapBody("PICK", 0, "set" + std::to_string(map), {{0, {}}}));
  modhost::lwo2::ReadLimits limits;
  // One MiB. Even one byte per point would come to 200 MB over 2000 maps.
  limits.tableBytes = 1 << 20;
  ReadResult read = modhost::lwo2::readObjectBytes(file.bytes(), limits);
  // The message is evaluated only when the assertion fails, and that is when the error exists.
  ASSERT_TRUE(read.object) << read.error->message;
  EXPECT_EQ(read.object->vertexMaps.size(), 2000u);
  // Maps keep the order of their declarations, so index 1999 is the last one written.
  EXPECT_TRUE(read.object->layers[0].maps[1999].has(0));
}

}  // namespace
