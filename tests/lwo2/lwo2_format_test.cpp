// Files that are not LWO2 are refused with a message that says what they are.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "lwo2/lwo2_reader.h"
#include "lwo_bytes.h"
#include "object_invariants.h"

namespace {

using lwo_bytes::Bytes;
using modhost::lwo2::readObjectBytes;
using modhost::lwo2::readObjectFile;

// One refused input. The format must match the reader's answer exactly, while the message need
// only occur somewhere within the error text.
struct WrongFormat {
  std::string name;
  Bytes bytes;
  std::string format;
  std::string message;
};

// Shows a failing case by its name instead of by the struct's raw bytes.
void PrintTo(const WrongFormat& wrong, std::ostream* out) { *out << wrong.name; }

Bytes text(const std::string& content) { return Bytes(content.begin(), content.end()); }

// Files built here differ only in their form type, with the same TAGS chunk inside, so a different
// answer can come only from the type.
Bytes formOfType(const std::string& type) {
  lwo_bytes::LwoFile file(type);
  file.chunk("TAGS", lwo_bytes::tagsBody({"Default"}));
  return file.bytes();
}

class WrongFormatTest : public testing::TestWithParam<WrongFormat> {};

// Refusal happens at the header, so the error names the FORM chunk at offset 0 for every case, the
// empty file included. The format is still reported, although no object is returned.
TEST_P(WrongFormatTest, IsRefusedAndNamed) {
  const WrongFormat& wrong = GetParam();
  modhost::lwo2::ReadResult result = readObjectBytes(wrong.bytes);
  ASSERT_TRUE(result.error);
  EXPECT_FALSE(result.object);
  EXPECT_EQ(result.format, wrong.format);
  EXPECT_EQ(result.error->chunk, "FORM");
  EXPECT_EQ(result.error->offset, 0u);
  EXPECT_NE(result.error->message.find(wrong.message), std::string::npos) << result.error->message;
  EXPECT_EQ(lwo_bytes::brokenInvariant(result), "");
}

// The case name becomes part of the test name unchanged, so it must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Headers, WrongFormatTest,
    testing::Values(
        WrongFormat{"Empty", {}, "empty", "the file is empty"},
        WrongFormat{"Text", text("# not an object\n"), "not IFF",
                    "not an IFF file: it starts with bytes 23 20 6E 6F"},
        WrongFormat{"TwoBytes", text("FO"), "not IFF", "starts with bytes 46 4F,"},
        WrongFormat{"ShortHeader", text("FORM\0\0\0\4LW"), "IFF", "a FORM header needs 12"},
        WrongFormat{"Lwob", formOfType("LWOB"), "LWOB", "pre-6.0 LightWave object (FORM LWOB)"},
        WrongFormat{"Lwlo", formOfType("LWLO"), "LWLO", "layered LightWave object (FORM LWLO)"},
        WrongFormat{"Lwo3", formOfType("LWO3"), "LWO3", "LightWave 2015 or later object"},
        WrongFormat{"OtherForm", formOfType("ILBM"), "FORM ILBM",
                    "an IFF FORM of type \"ILBM\", not an LWO2 object"},
        WrongFormat{"List", text("LIST\0\0\0\4LWO2"), "IFF LIST", "an IFF LIST container"}),
    [](const testing::TestParamInfo<WrongFormat>& info) { return info.param.name; });

// Whole files take the path through readObjectFile here. Only "not LWO2" is looked for, the
// wording both refusals share.
TEST(WrongFormatFiles, RealLwobAndLwo3FilesAreRefused) {
  const std::string dir = std::string(QUORLEX_LWO_FIXTURES) + "/wrong-format/";
  modhost::lwo2::ReadResult lwob = readObjectFile(dir + "assimp_LWOB_ConcavePolygon.lwo");
  ASSERT_TRUE(lwob.error);
  EXPECT_EQ(lwob.format, "LWOB");
  EXPECT_NE(lwob.error->message.find("not LWO2"), std::string::npos);
  modhost::lwo2::ReadResult lwo3 = readObjectFile(dir + "blender-import-lwo_LWO3_box0.lwo");
  ASSERT_TRUE(lwo3.error);
  EXPECT_EQ(lwo3.format, "LWO3");
  EXPECT_NE(lwo3.error->message.find("not LWO2"), std::string::npos);
}

TEST(UnreadableFiles, MissingFileAndDirectoryAreNamedInTheErrorLine) {
  const std::string missing = std::string(QUORLEX_LWO_FIXTURES) + "/no such file.lwo";
  modhost::lwo2::ReadResult result = readObjectFile(missing);
  ASSERT_TRUE(result.error);
  std::string line = modhost::lwo2::describeError(missing, *result.error);
  // Finding the prefix at position 0 means the line starts with it; the reason after the colon is
  // left unchecked.
  EXPECT_EQ(line.rfind(missing + ": cannot open the file: ", 0), 0u) << line;

  // A directory is refused with a line that names no chunk or offset.
  modhost::lwo2::ReadResult directory = readObjectFile(QUORLEX_LWO_FIXTURES);
  ASSERT_TRUE(directory.error);
  EXPECT_EQ(modhost::lwo2::describeError("dir", *directory.error), "dir: not a regular file");
}

TEST(UnreadableFiles, ErrorLineNamesFileChunkAndOffset) {
  // The fields are chunk, offset and message, in that order, and the line below must put the path
  // before them.
  modhost::lwo2::ReadError error{"POLS", 120, "polygon 3 of this FACE chunk: vertex 0 is point 9"};
  EXPECT_EQ(
      modhost::lwo2::describeError("cube.lwo", error),
      "cube.lwo: POLS chunk at offset 120: polygon 3 of this FACE chunk: vertex 0 is point 9");
  // A newline in the path must not reach the output, or the error would spread over two lines.
  EXPECT_EQ(modhost::lwo2::describeError("odd\nname.lwo", error).find('\n'), std::string::npos);
}

}  // namespace
