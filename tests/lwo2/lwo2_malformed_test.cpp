// Malformed files: each gives one error naming the chunk, its offset and
// what is wrong, and no object.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "lwo2/lwo2_reader.h"
#include "malformed_cases.h"
#include "object_invariants.h"

namespace {

using lwo_bytes::MalformedCase;

class MalformedTest : public testing::TestWithParam<MalformedCase> {};

// The format is "LWO2" in each case, so the header was recognised before the fault was met. Chunk
// and offset must match exactly; the message need only contain the expected text.
TEST_P(MalformedTest, GivesOneErrorNamingChunkOffsetAndFault) {
  const MalformedCase& malformed = GetParam();
  modhost::lwo2::ReadResult result = modhost::lwo2::readObjectBytes(malformed.bytes);
  ASSERT_TRUE(result.error) << "read without an error";
  EXPECT_FALSE(result.object);
  EXPECT_EQ(result.format, "LWO2");
  EXPECT_EQ(result.error->chunk, malformed.chunk);
  EXPECT_EQ(result.error->offset, malformed.offset);
  EXPECT_NE(result.error->message.find(malformed.message), std::string::npos)
      << "message: " << result.error->message;
  EXPECT_EQ(lwo_bytes::brokenInvariant(result), "");
}

// Characters other than letters and digits become underscores, as test names require, so case
// names must still differ after that.
INSTANTIATE_TEST_SUITE_P(Cases, MalformedTest, testing::ValuesIn(lwo_bytes::malformedCases()),
                         [](const testing::TestParamInfo<MalformedCase>& info) {
                           std::string name;
                           for (char c : info.param.name)
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

TEST(MalformedFiles, TheErrorLineNamesFileChunkOffsetAndFault) {
  // One case is enough, as only the path from a file to the error line is tested. at() throws if
  // the list is empty.
  const MalformedCase malformed = lwo_bytes::malformedCases().at(0);
  std::filesystem::path path =
      std::filesystem::path(testing::TempDir()) / ("lwo2 " + malformed.name + ".lwo");
  {
    // The enclosing block closes the stream, so the bytes are on disk before the reader opens the
    // file.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(malformed.bytes.data()),
              std::streamsize(malformed.bytes.size()));
  }
  modhost::lwo2::ReadResult result = modhost::lwo2::readObjectFile(path.string());
  // Removed before the assertions, so a failing one leaves no file behind.
  std::filesystem::remove(path);
  ASSERT_TRUE(result.error);
  EXPECT_EQ(modhost::lwo2::describeError(path.string(), *result.error),
            path.string() + ": " + malformed.chunk + " chunk at offset " +
                std::to_string(malformed.offset) + ": " + result.error->message);
  EXPECT_NE(result.error->message.find(malformed.message), std::string::npos);
}

// Every prefix of a well-formed file either reads or fails cleanly.
TEST(TruncatedFiles, EveryPrefixOfAFixtureReadsOrFailsCleanly) {
  // The whole file must read first, so that a refused prefix can be put down to the cut.
  modhost::lwo2::ReadResult whole = modhost::lwo2::readObjectFile(
      std::string(QUORLEX_LWO_FIXTURES) + "/synthetic/two_layers.lwo");
  ASSERT_TRUE(whole.object);
  lwo_bytes::Bytes bytes;
  {
    FILE* file = std::fopen(QUORLEX_LWO_FIXTURES "/synthetic/two_layers.lwo", "rb");
    ASSERT_NE(file, nullptr);
    // An int, so that EOF stays distinct from the byte 0xFF.
    int c;
    while ((c = std::fgetc(file)) != EOF) bytes.push_back(std::uint8_t(c));
    std::fclose(file);
  }
  std::size_t read = 0;
  // Starts with the empty prefix and stops one byte short of the whole file, which was read above.
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    modhost::lwo2::ReadResult result =
        modhost::lwo2::readObjectBytes(std::span(bytes.data(), size));
    ASSERT_EQ(lwo_bytes::brokenInvariant(result), "") << size;
    if (result.object) ++read;
  }
  // Cuts at chunk boundaries read (with the FORM length clipped); others fail.
  EXPECT_GT(read, 0u);
  // A reader that let cuts inside chunks pass would accept far more prefixes than this bound
  // allows.
  EXPECT_LT(read, bytes.size() / 4);
}

}  // namespace
