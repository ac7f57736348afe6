// The pages of `modhost view --html` and `run --html` in a real browser:
// headless Chromium (tests/browser/page_driver.py) opens the page modhost
// wrote, each view's button is pressed, the screenshots are read back pixel
// by pixel, and a mouse click on a polygon is answered with what the page
// says of it. Needs the `chromium` capability (tests/machine/probe.sh).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "lwo2_writer/lwo2_writer.h"
#include "modhost_process.h"
#include "panel/png_file.h"
#include "support/view_fixture.h"
#include "view/view_palette.h"

namespace quorlex::test {
namespace {

using nlohmann::json;
using namespace modhost;

// The tiles (support/view_fixture.h: tile k at k * (2, 2, 2), "Stone" and
// "Glass" in turn), tiles 0 and 1 of part "Low", 2 and 3 of "High", and
// the set "Corners" of tile 0's second point and tile 2's second point (9).
std::string tilesFile() {
  Object object = quorlex_test::tilesObject();
  Layer& layer = object.layers[0];
  for (std::size_t k = 0; k < layer.polygonCount(); ++k)
    layer.tagColumn(kPart).set(k, k < 2 ? "Low" : "High");
  std::size_t corners = object.declareVertexMap(kPick, "Corners", 0);
  for (std::uint32_t point : {1u, 9u}) object.mapValues(layer, corners).set(point, nullptr, 0);
  std::string path = scratchDirectory() + "/tiles.lwo";
  std::string error;
  EXPECT_TRUE(lwo2::writeObjectFile(object, path, error)) << error;
  return path;
}

// The driver's report of the steps on `page`, or a failed test.
json drive(const std::string& page, const std::vector<std::string>& steps) {
  std::vector<std::string> args = {page, "--size", "1200x800"};
  args.insert(args.end(), steps.begin(), steps.end());
  Launch launch;
  launch.program = PAGE_DRIVER;
  ProcessResult run = runModhost(args, launch);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  if (run.exitCode != 0) return json();
  return json::parse(run.out);
}

Framebuffer readScreenshot(const std::string& path) {
  Framebuffer image;
  std::string error;
  EXPECT_TRUE(readPng(path, &image, &error)) << error;
  return image;
}

// Whether the screenshot is the selection's yellow around (x, y).
bool yellowAround(const Framebuffer& image, const json& at) {
  int x = int(at[0].get<double>()), y = int(at[1].get<double>());
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      if (!image.contains(x + dx, y + dy) || !view::isSelectionYellow(image.pixel(x + dx, y + dy)))
        return false;
  return true;
}

const json& stepResult(const json& report, std::size_t step) {
  return report["steps"][step]["result"];
}

// Each orthographic preset looks along its axis as Modeler's view does
// (and as the PNG views do): the tiles climb along every axis, so their
// centres go right in each view, and up in Top (Z up) and Front (Y up).
// Every centre is on the canvas in all four views.
TEST(HtmlPageInBrowser, ViewPresetsLookAlongModelersAxes) {
  std::string page = scratchDirectory() + "/tiles.html";
  ProcessResult view = runModhost({"view", tilesFile(), "--html", page});
  ASSERT_EQ(view.exitCode, 0) << view.err;
  json report = drive(page, {"view:top", "where", "view:front", "where", "view:right", "where",
                             "view:perspective", "where"});
  ASSERT_TRUE(report.is_object());
  EXPECT_EQ(report["polygons"], quorlex_test::kTileCount);
  const char* names[] = {"top", "front", "right", "perspective"};
  for (std::size_t v = 0; v < 4; ++v) {
    EXPECT_EQ(stepResult(report, 2 * v), names[v]);
    const json& centres = stepResult(report, 2 * v + 1);
    for (int k = 0; k < quorlex_test::kTileCount; ++k) {
      double x = centres[k][0], y = centres[k][1];
      EXPECT_TRUE(x > 0 && x < 1200 && y > 0 && y < 800) << names[v] << " tile " << k;
      if (k == 0 || v == 3) continue;
      EXPECT_GT(x, centres[k - 1][0].get<double>()) << names[v] << ": tile " << k << " not right";
      if (v < 2) {
        EXPECT_LT(y, centres[k - 1][1].get<double>()) << names[v] << ": tile " << k << " not up";
      }
    }
  }
}

// The selected tile is yellow in the screenshot and the others are not; a
// click on a tile says its index, type, surface, part, selection, and its
// nearest point's sets.
TEST(HtmlPageInBrowser, ShowsTheSelectionAndSaysWhatAClickPicks) {
  std::string page = scratchDirectory() + "/tiles.html";
  std::string shot = scratchDirectory() + "/tiles-top.png";
  ProcessResult view = runModhost({"view", tilesFile(), "--select-polygons", "1", "--html", page});
  ASSERT_EQ(view.exitCode, 0) << view.err;
  json report = drive(page, {"view:top", "where", "screenshot:" + shot, "click:1", "click:2"});
  ASSERT_TRUE(report.is_object());
  Framebuffer image = readScreenshot(shot);
  const json& centres = stepResult(report, 1);
  for (int k = 0; k < quorlex_test::kTileCount; ++k)
    EXPECT_EQ(yellowAround(image, centres[k]), k == 1) << "tile " << k;

  std::string selected = stepResult(report, 3)["picked"];
  EXPECT_NE(selected.find("Polygon 1 (FACE, 4 points)"), std::string::npos) << selected;
  EXPECT_NE(selected.find("surface \"Glass\", part \"Low\""), std::string::npos) << selected;
  EXPECT_NE(selected.find("selected: yes"), std::string::npos) << selected;
  std::string other = stepResult(report, 4)["picked"];
  EXPECT_NE(other.find("Polygon 2 (FACE, 4 points)"), std::string::npos) << other;
  EXPECT_NE(other.find("surface \"Stone\", part \"High\""), std::string::npos) << other;
  EXPECT_NE(other.find("selected: no"), std::string::npos) << other;
  // The click falls at the centre of the tile's first triangle, nearest its
  // second point, 9, of the set.
  EXPECT_NE(other.find("Point 9 (the polygon's nearest)"), std::string::npos) << other;
  EXPECT_NE(other.find("sets: \"Corners\""), std::string::npos) << other;
}

// The page of a run: "after" first, "before" at its button; a click says
// whether the command changed what it picked.
TEST(HtmlPageInBrowser, RunPageShowsBeforeAndAfterAndWhatTheCommandChanged) {
  std::string page = scratchDirectory() + "/surf.html";
  std::string after = scratchDirectory() + "/after.png",
              before = scratchDirectory() + "/before.png";
  ProcessResult run = runModhost({"run", modulePath(), "KZ-R_SelectWithSurface", tilesFile(),
                                  "--select-polygons", "1", "--html", page});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  json report = drive(page, {"view:front", "where", "screenshot:" + after, "click:3", "click:2",
                             "state:0", "screenshot:" + before});
  ASSERT_TRUE(report.is_object());
  const json& centres = stepResult(report, 1);
  Framebuffer afterImage = readScreenshot(after), beforeImage = readScreenshot(before);
  for (int k = 0; k < quorlex_test::kTileCount; ++k) {
    EXPECT_EQ(yellowAround(afterImage, centres[k]), k == 1 || k == 3) << "after, tile " << k;
    EXPECT_EQ(yellowAround(beforeImage, centres[k]), k == 1) << "before, tile " << k;
  }
  std::string added = stepResult(report, 3)["picked"];
  EXPECT_NE(added.find("Polygon 3"), std::string::npos) << added;
  EXPECT_NE(added.find("selected before: no, after: yes (changed by the command)"),
            std::string::npos)
      << added;
  std::string kept = stepResult(report, 4)["picked"];
  EXPECT_NE(kept.find("selected before: no, after: no (unchanged)"), std::string::npos) << kept;
}

}  // namespace
}  // namespace quorlex::test
