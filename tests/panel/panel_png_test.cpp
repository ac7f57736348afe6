// The About panel's drawing saved as PNG and read back.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "panel/png_file.h"
#include "support/about_run.h"

namespace quorlex_test {
namespace {

using namespace modhost;

// The save is tried twice around one activation: first with no panel drawn, which must fail with
// its own message, then with the panel the module has already destroyed. The second case works
// because the host keeps a panel's record and framebuffer after destroyPanel.
TEST(PanelPng, SavesTheLastDrawingExactly) {
  AboutRun run;
  std::string path = ::testing::TempDir() + "about_panel_test.png";
  std::string error;
  EXPECT_FALSE(run.panels().saveLastDrawing(path, &error));
  EXPECT_EQ(error, "no panel was drawn");
  run.runAbout();
  const PanelState* panel = run.panels().lastDrawnPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->destroyed);
  ASSERT_TRUE(run.panels().saveLastDrawing(path, &error)) << error;
  Framebuffer loaded;
  ASSERT_TRUE(readPng(path, &loaded, &error)) << error;
  // The pixels are in memory by now, so the file goes before the comparisons and a mismatch leaves
  // nothing in the temporary directory.
  std::remove(path.c_str());
  EXPECT_EQ(loaded.width(), panel->framebuffer.width());
  EXPECT_EQ(loaded.height(), panel->framebuffer.height());
  EXPECT_EQ(loaded.bytes(), panel->framebuffer.bytes());
}

TEST(PanelPng, ReportsWhatCannotBeSaved) {
  std::string error;
  EXPECT_FALSE(writePng(::testing::TempDir() + "empty.png", Framebuffer{}, &error));
  EXPECT_NE(error.find("never drawn"), std::string::npos);
  // A 4 x 4 framebuffer has pixels to write, so this failure comes from the path, and the message
  // must name it.
  EXPECT_FALSE(writePng("/nonexistent-dir/x.png", Framebuffer(4, 4, {}), &error));
  EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos);
}

}  // namespace
}  // namespace quorlex_test
