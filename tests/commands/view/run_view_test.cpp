// `modhost run --view` and `modhost view`, end to end: the pictures read back
// pixel by pixel, the report naming the file, the errors, and the README's
// picture kept up to date.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "lwo2_writer/lwo2_writer.h"
#include "modhost_process.h"
#include "panel/png_file.h"
#include "support/view_fixture.h"
#include "view/view_layout.h"
#include "view/view_palette.h"

namespace quorlex::test {
namespace {

using nlohmann::json;
using namespace modhost;
using namespace modhost::view;

std::string tilesFile() {
  std::string path = scratchDirectory() + "/tiles.lwo";
  std::string error;
  EXPECT_TRUE(lwo2::writeObjectFile(quorlex_test::tilesObject(), path, error)) << error;
  return path;
}

Framebuffer readPicture(const std::string& path) {
  Framebuffer image;
  std::string error;
  EXPECT_TRUE(readPng(path, &image, &error)) << error;
  return image;
}

bool contains(const json& list, std::size_t index) {
  return std::find(list.begin(), list.end(), index) != list.end();
}

// The pixels' box of what the views show of one polygon or point, widened
// by the lines' and dots' reach.
struct Box {
  int left, top, right, bottom;
  bool holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

Box boxOf(const ViewProjection& projection, const Layer& layer,
          const std::vector<std::uint32_t>& points, int offsetX, int offsetY) {
  constexpr int kReach = 5;
  Box box{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
  for (std::uint32_t point : points) {
    ScreenPoint p = projection.project(layer.position(point));
    box.left = std::min(box.left, int(p.x) - kReach + offsetX);
    box.right = std::max(box.right, int(p.x) + kReach + offsetX);
    box.top = std::min(box.top, int(p.y) - kReach + offsetY);
    box.bottom = std::max(box.bottom, int(p.y) + kReach + offsetY);
  }
  return box;
}

// Each command changes the selection of some tiles or points; the two sides
// of its picture differ inside every view of what changed (the middle of a
// changed tile in the orthographic views) and nowhere else.
TEST(RunView, BeforeAndAfterDifferExactlyWhereTheSelectionChanged) {
  struct Case {
    const char* server;
    std::vector<std::string> options;
  };
  const Case cases[] = {
      {"KZ-R_SelectWithSurface", {"--select-polygons", "0"}},       // adds tile 2
      {"KZ-R_SelectEveryOtherPoly_Odd", {}},                        // tiles 1 and 3
      {"KZ-R_SelectPolygonsOfPoints", {"--select-polygons", "1"}},  // points 4 to 7
      {"KZ-R_SelectPointsOfPolygons", {"--select-points", "8"}},    // tile 2
  };
  std::string object = tilesFile();
  Layer layer = quorlex_test::tilesObject().layers[0];
  std::array<ViewportPlace, 4> places = fourViewLayout(kPairSideWidth, kPairSideHeight);
  for (const Case& c : cases) {
    std::string path = scratchDirectory() + "/pair.png";
    std::vector<std::string> args = {"run",    modulePath(), c.server, object,
                                     "--view", path,         "--json"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    ProcessResult run = runModhost(args);
    ASSERT_EQ(run.exitCode, 0) << c.server << ": " << run.err;
    json outcome = json::parse(run.out);
    EXPECT_EQ(outcome["view"], path);
    Framebuffer pair = readPicture(path);
    PairPlace sides = pairLayout(pair.height(), kPairSideWidth, kPairSideHeight);

    std::vector<Box> changed;
    std::vector<std::pair<ViewKind, std::array<float, 3>>> changedInsides, unchangedInsides;
    for (const ViewportPlace& place : places) {
      ViewProjection projection(place.kind, LayerSource(layer), place.framed);
      for (std::size_t i = 0; i < layer.polygonCount(); ++i) {
        bool differs =
            contains(outcome["before"]["polygons"], i) != contains(outcome["after"]["polygons"], i);
        if (differs)
          changed.push_back(boxOf(projection, layer,
                                  {layer.polygonPoints(i).begin(), layer.polygonPoints(i).end()}, 0,
                                  0));
        if (place.kind != ViewKind::kPerspective)
          (differs ? changedInsides : unchangedInsides)
              .push_back({place.kind, quorlex_test::tileCentre(int(i))});
      }
      for (std::uint32_t i = 0; i < layer.pointCount(); ++i)
        if (contains(outcome["before"]["points"], i) != contains(outcome["after"]["points"], i))
          changed.push_back(boxOf(projection, layer, {i}, 0, 0));
    }
    ASSERT_FALSE(changed.empty()) << c.server << " changed nothing: " << run.out;

    auto differsAt = [&](int x, int y) {
      return !(pair.pixel(sides.beforeX + x, sides.top + y) ==
               pair.pixel(sides.afterX + x, sides.top + y));
    };
    auto insideAt = [&](ViewKind kind, const std::array<float, 3>& position) {
      for (const ViewportPlace& place : places)
        if (place.kind == kind)
          return ViewProjection(kind, LayerSource(layer), place.framed).project(position);
      return ScreenPoint{};
    };
    for (auto& [kind, centre] : changedInsides) {
      ScreenPoint p = insideAt(kind, centre);
      EXPECT_TRUE(differsAt(int(p.x), int(p.y))) << c.server << ", " << viewName(kind);
    }
    for (auto& [kind, centre] : unchangedInsides) {
      ScreenPoint p = insideAt(kind, centre);
      EXPECT_FALSE(differsAt(int(p.x), int(p.y))) << c.server << ", " << viewName(kind);
    }
    int strays = 0;
    for (int y = 0; y < kPairSideHeight; ++y)
      for (int x = 0; x < kPairSideWidth; ++x)
        if (differsAt(x, y) && std::none_of(changed.begin(), changed.end(),
                                            [&](const Box& box) { return box.holds(x, y); }))
          ++strays;
    EXPECT_EQ(strays, 0) << c.server << ": pixels that differ away from what changed";
  }
}

TEST(RunView, ThePlainReportNamesThePicture) {
  std::string path = scratchDirectory() + "/pair.png";
  ProcessResult run = runModhost({"run", modulePath(), "KZ-R_SelectWithSurface", examplePath(),
                                  "--select-polygons", "0", "--view", path});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("View:     " + path + "\n"), std::string::npos) << run.out;
  EXPECT_GT(readPicture(path).width(), 2 * kPairSideWidth);
}

TEST(ViewCommand, DrawsTheSelectionGivenAtTheSizeGiven) {
  std::string object = tilesFile();
  struct Case {
    std::vector<std::string> options;
    int width, height;
    bool yellow;
  };
  const Case cases[] = {
      {{}, 1600, 1200, false},
      {{"--size", "640x480", "--select-polygons", "1"}, 640, 480, true},
      {{"--select-points", "0-2"}, 1600, 1200, true},
  };
  for (const Case& c : cases) {
    std::string path = scratchDirectory() + "/views.png";
    std::vector<std::string> args = {"view", object, "--png", path};
    args.insert(args.end(), c.options.begin(), c.options.end());
    ProcessResult run = runModhost(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Framebuffer image = readPicture(path);
    EXPECT_EQ(image.width(), c.width);
    EXPECT_EQ(image.height(), c.height);
    bool anyYellow = false;
    for (int y = 0; y < image.height() && !anyYellow; ++y)
      for (int x = 0; x < image.width() && !anyYellow; ++x)
        anyYellow = isSelectionYellow(image.pixel(x, y));
    EXPECT_EQ(anyYellow, c.yellow) << run.out;
  }
}

// A real object of thousands of polygons with one small one selected: each
// of the four views shows it as a handful of yellow pixels at least.
TEST(ViewCommand, ALoneSmallSelectedPolygonOfARealObjectShowsInEveryView) {
  std::string path = scratchDirectory() + "/ngon.png";
  ProcessResult run =
      runModhost({"view", std::string(QUORLEX_LWO_FIXTURES) + "/blender-import-lwo_ngon3.lwo",
                  "--png", path, "--select-polygons", "8"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Framebuffer image = readPicture(path);
  for (const ViewportPlace& place : captionedViewLayout(image.width(), image.height())) {
    std::size_t yellow = 0;
    for (int y = place.body.y; y < place.body.y + place.body.height; ++y)
      for (int x = place.body.x; x < place.body.x + place.body.width; ++x)
        yellow += isSelectionYellow(image.pixel(x, y));
    EXPECT_GE(yellow, 9u) << viewName(place.kind);
  }
}

// The picture says what it shows: the object's file and layer, and what is
// selected by which options.
TEST(ViewCommand, TheCaptionNamesTheObjectAndTheSelection) {
  std::string path = scratchDirectory() + "/captioned.png";
  ProcessResult run = runModhost({"view", examplePath(), "--png", path, "--size", "640x480"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Framebuffer plain = readPicture(path);
  ASSERT_EQ(runModhost({"view", examplePath(), "--png", path, "--size", "640x480",
                        "--select-polygons", "surface:Glass"})
                .exitCode,
            0);
  Framebuffer selected = readPicture(path);
  // Text in the band, above the views; the two captions differ.
  bool text = false, differs = false;
  for (int y = 0; y < kCaptionBandHeight; ++y)
    for (int x = 0; x < plain.width(); ++x) {
      text = text || plain.pixel(x, y) == kTitleText;
      differs = differs || !(plain.pixel(x, y) == selected.pixel(x, y));
    }
  EXPECT_TRUE(text);
  EXPECT_TRUE(differs) << "the caption says what is selected";
}

// With --shade the tiles of one surface share a grey and the two surfaces
// differ; none of it is yellow.
TEST(ViewCommand, ShadeGivesEachSurfaceItsGrey) {
  std::string path = scratchDirectory() + "/shaded.png";
  ProcessResult run = runModhost({"view", tilesFile(), "--png", path, "--shade"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Framebuffer image = readPicture(path);
  Layer layer = quorlex_test::tilesObject().layers[0];
  for (const ViewportPlace& place : captionedViewLayout(image.width(), image.height())) {
    if (place.kind == ViewKind::kPerspective) continue;
    ViewProjection projection(place.kind, LayerSource(layer), place.framed);
    auto inside = [&](int tile) {
      ScreenPoint p = projection.project(quorlex_test::tileCentre(tile));
      return image.pixel(int(p.x), int(p.y));
    };
    // Tiles 0 and 2 are "Stone", 1 and 3 "Glass".
    EXPECT_EQ(inside(0), inside(2)) << viewName(place.kind);
    EXPECT_EQ(inside(1), inside(3)) << viewName(place.kind);
    EXPECT_NE(inside(0), inside(1)) << viewName(place.kind);
    for (int tile = 0; tile < 4; ++tile) {
      EXPECT_FALSE(isSelectionYellow(inside(tile)));
      EXPECT_NE(inside(tile), kViewportBackground) << "tile " << tile << " is not shaded";
    }
  }
}

TEST(ViewCommand, WrongInputIsRefusedNamingWhatIsWrong) {
  std::string object = tilesFile();
  std::string dir = scratchDirectory();
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string message;
  };
  const Case cases[] = {
      {{"view", object},
       2,
       "modhost view: --png FILE or --html FILE is required; usage: modhost view OBJECT "
       "[options]"},
      {{"view", object, "--png", dir + "/a.png", "--size", "12x9"},
       2,
       "--size takes WxH, a width and a height in pixels each from 200 to 4096, such as "
       "1600x1200, not \"12x9\""},
      {{"view", object, "--png", dir + "/a.png", "--size", "800"},
       2,
       "--size takes WxH, a width and a height in pixels each from 200 to 4096, such as "
       "1600x1200, not \"800\""},
      {{"view", object, "--png", dir + "/a.png", "--select-polygons", "9"}, 2, "--select-polygons"},
      {{"view", object, "--png", dir + "/a.png", "--layer", "7"}, 2, "has no layer of that number"},
      {{"view", object, "--png", dir + "/missing/a.png"}, 2, "--png " + dir + "/missing/a.png"},
      {{"view", dir + "/none.lwo", "--png", dir + "/a.png"}, 3, "none.lwo"},
      {{"view", object, "--png", object}, 2, "which this command reads"},
      {{"view", object, "--png", dir}, 2, "is not a regular file"},
      {{"run", modulePath(), "KZ-R_SelectWithSurface", object, "--view", object},
       2,
       "which this command reads"},
      {{"run", modulePath(), "KZ-R_SelectWithSurface", object, "--view", modulePath()},
       2,
       "which this command reads"},
      {{"run", modulePath(), "KZ-R_SelectWithSurface", object, "--view", dir + "/missing/b.png"},
       2,
       "--view " + dir + "/missing/b.png"},
  };
  std::string objectBytes = readFile(object);
  std::string moduleBytes = readFile(modulePath());
  for (const Case& c : cases) {
    ProcessResult run = runModhost(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args.back() << ": " << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  // Nothing read was written over.
  EXPECT_TRUE(readFile(object) == objectBytes);
  EXPECT_TRUE(readFile(modulePath()) == moduleBytes);
}

// The README shows this picture; `cmake --build --preset default --target
// regenerate_views` draws it again with the same command.
TEST(RunView, TheReadmesPictureIsUpToDate) {
  std::string path = scratchDirectory() + "/readme.png";
  ProcessResult run = runModhost({"run", modulePath(), "KZ-R_SelectWithSurface", examplePath(),
                                  "--select-polygons", "0", "--view", path});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Framebuffer fresh = readPicture(path);
  Framebuffer committed = readPicture(QUORLEX_README_VIEW);
  ASSERT_EQ(committed.width(), fresh.width());
  ASSERT_EQ(committed.height(), fresh.height());
  EXPECT_TRUE(committed.bytes() == fresh.bytes()) << QUORLEX_README_VIEW
      " is stale; draw it again with `cmake --build --preset default "
      "--target regenerate_views` and commit it";
}

}  // namespace
}  // namespace quorlex::test
