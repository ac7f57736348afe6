// The logo as the About server draws it: one putPixelRGB per pixel, in row
// order, each reading the right bytes of the chunked store.
#include <gtest/gtest.h>

#include <vector>

#include "support/about_run.h"

namespace quorlex_test {
namespace {

using namespace modhost;

std::vector<PanelCall> pixelCalls(AboutRun& run, int drawing) {
  std::vector<PanelCall> pixels;
  for (const PanelCall& call : run.drawing(drawing)) {
    if (call.operation == "putPixelRGB") pixels.push_back(call);
  }
  return pixels;
}

std::vector<std::int64_t> expectedCall(const std::vector<std::uint8_t>& stream, int row,
                                       int column) {
  std::size_t at = (static_cast<std::size_t>(row) * 100 + static_cast<std::size_t>(column)) * 3;
  return {stream[at], stream[at + 1], stream[at + 2], column + 3, row + 3};
}

class LogoDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    run_.panels().setKeys({' ', quorlex::kEnterKey});
    run_.runAbout();
  }
  AboutRun run_;
  std::vector<std::uint8_t> stream_ = logoSourceBytes();
};

TEST_F(LogoDrawing, FirstAndLastPixels) {
  std::vector<PanelCall> pixels = pixelCalls(run_, 0);
  ASSERT_EQ(pixels.size(), 20000u);
  EXPECT_EQ(pixels.front().args,
            (std::vector<std::int64_t>{stream_[0], stream_[1], stream_[2], 3, 3}));
  EXPECT_EQ(pixels.back().args,
            (std::vector<std::int64_t>{stream_[59997], stream_[59998], stream_[59999], 102, 202}));
}

// Pixels whose bytes straddle chunk boundaries, and the first pixel that
// starts a chunk.
TEST_F(LogoDrawing, PixelsAcrossChunkBoundaries) {
  struct Case {
    int row, column;
    std::size_t firstByte;
  };
  const Case cases[] = {
      {27, 30, 8190},    // red, green from chunk 1; blue from chunk 2
      {54, 61, 16383},   // red from chunk 2; green, blue from chunk 3
      {81, 92, 24576},   // wholly chunk 4
      {191, 14, 57342},  // red, green from chunk 7; blue from chunk 8
  };
  std::vector<PanelCall> pixels = pixelCalls(run_, 0);
  ASSERT_EQ(pixels.size(), 20000u);
  for (const Case& c : cases) {
    ASSERT_EQ((c.row * 100 + c.column) * 3, static_cast<int>(c.firstByte));
    EXPECT_EQ(pixels[c.row * 100 + c.column].args, expectedCall(stream_, c.row, c.column))
        << c.row << "," << c.column;
  }
}

TEST_F(LogoDrawing, EveryPixelInRowOrderOnEveryDrawing) {
  ASSERT_EQ(run_.drawingCount(), 2);
  std::vector<PanelCall> first = pixelCalls(run_, 0);
  std::vector<PanelCall> second = pixelCalls(run_, 1);
  ASSERT_EQ(first.size(), 20000u);
  ASSERT_EQ(second.size(), 20000u);
  for (int row = 0; row < 200; ++row) {
    for (int column = 0; column < 100; ++column) {
      std::size_t i = static_cast<std::size_t>(row) * 100 + static_cast<std::size_t>(column);
      ASSERT_EQ(first[i].args, expectedCall(stream_, row, column)) << row << "," << column;
      ASSERT_EQ(second[i].args, first[i].args) << row << "," << column;
    }
  }
  // The raster holds the picture at (3, 3).
  const Framebuffer& fb = run_.panels().panels()[0]->framebuffer;
  for (int row : {0, 27, 54, 81, 191, 199}) {
    for (int column : {0, 14, 30, 61, 92, 99}) {
      std::vector<std::int64_t> e = expectedCall(stream_, row, column);
      EXPECT_EQ(fb.pixel(column + 3, row + 3),
                (Rgb{static_cast<std::uint8_t>(e[0]), static_cast<std::uint8_t>(e[1]),
                     static_cast<std::uint8_t>(e[2])}));
    }
  }
}

}  // namespace
}  // namespace quorlex_test
