// Pictures of grids whose polygons are a few pixels across or less, where
// the marks that make a small selected polygon visible could cover its
// unselected neighbours: half of the grid selected must not look like all
// of it, a lone unselected polygon among selected ones must show, and so
// must a lone selected one. The PNGs modhost writes are read back at the
// places where the grid lies in each view.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lwo2_writer/lwo2_writer.h"
#include "modhost_process.h"
#include "object/object_builder.h"
#include "panel/png_file.h"
#include "view/view_layout.h"
#include "view/view_palette.h"
#include "view/view_projection.h"

namespace quorlex::test {
namespace {

using namespace modhost;
using namespace modhost::view;

constexpr ViewKind kAllViews[] = {ViewKind::kTop, ViewKind::kPerspective, ViewKind::kFront,
                                  ViewKind::kRight};

// A flat grid of `side` x `side` unit quads in the XY plane, row by row from
// y = 0; the top row's surface is "Trim", the others' "Body". Seen edge-on
// in the Top and Right views, face-on in Front.
Layer gridLayer(int side) {
  ObjectBuilder builder;
  builder.layer(1, "Grid");
  for (int y = 0; y <= side; ++y)
    for (int x = 0; x <= side; ++x) builder.point(float(x), float(y), 0);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      auto a = std::uint32_t(y * (side + 1) + x);
      builder.polygon({a, a + 1, a + std::uint32_t(side) + 2, a + std::uint32_t(side) + 1})
          .surface(y == side - 1 ? "Trim" : "Body");
    }
  return builder.build().layers[0];
}

std::string gridFile(int side) {
  Object object;
  object.layers.push_back(gridLayer(side));
  std::string path = scratchDirectory() + "/grid" + std::to_string(side) + ".lwo";
  std::string error;
  EXPECT_TRUE(lwo2::writeObjectFile(object, path, error)) << error;
  return path;
}

// The four views of the grid as modhost drew them: those of `view`, or the
// After side of `run --view`.
struct GridPicture {
  GridPicture(int side, const std::vector<std::string>& args, bool runSide)
      : layer(gridLayer(side)) {
    ProcessResult run = runModhost(args);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    std::string error;
    EXPECT_TRUE(readPng(args[runSide ? 5 : 3], &image, &error)) << error;
    if (runSide) {
      places = fourViewLayout(kPairSideWidth, kPairSideHeight);
      PairPlace sides = pairLayout(image.height(), kPairSideWidth, kPairSideHeight);
      offsetX = sides.afterX, offsetY = sides.top;
    } else {
      places = captionedViewLayout(image.width(), image.height());
    }
    for (const ViewportPlace& place : places)
      projections.emplace_back(place.kind, LayerSource(layer), place.framed);
  }

  ScreenPoint at(ViewKind kind, float x, float y) const {
    for (std::size_t i = 0; i < places.size(); ++i)
      if (places[i].kind == kind) {
        ScreenPoint p = projections[i].project({x, y, 0});
        return {p.x + float(offsetX), p.y + float(offsetY)};
      }
    return {};
  }
  bool yellowAt(ScreenPoint p) const { return isSelectionYellow(image.pixel(int(p.x), int(p.y))); }

  // The share of yellow among the pixels where the grid's points (x, y)
  // with `inside` holding lie, sampled every quarter of a unit.
  double yellowShare(ViewKind kind, int side,
                     const std::function<bool(float x, float y)>& inside) const {
    double yellow = 0, all = 0;
    for (int i = 0; i <= side * 4; ++i)
      for (int j = 0; j <= side * 4; ++j) {
        float x = float(i) / 4, y = float(j) / 4;
        if (!inside(x, y)) continue;
        yellow += yellowAt(at(kind, x, y)), ++all;
      }
    return all > 0 ? yellow / all : -1;
  }

  // Of the pixels within `reach` of where (x, y) lies, how many are yellow.
  int yellowNear(ViewKind kind, float x, float y, int reach) const {
    ScreenPoint centre = at(kind, x, y);
    int yellow = 0;
    for (int py = int(centre.y) - reach; py <= int(centre.y) + reach; ++py)
      for (int px = int(centre.x) - reach; px <= int(centre.x) + reach; ++px)
        yellow += isSelectionYellow(image.pixel(px, py));
    return yellow;
  }

  Layer layer;
  Framebuffer image;
  std::array<ViewportPlace, 4> places;
  std::vector<ViewProjection> projections;  // parallel to places
  int offsetX = 0, offsetY = 0;
};

std::string pngPath(const char* name) { return scratchDirectory() + "/" + name + ".png"; }

bool anywhere(float x, float y) { return x > 0.5f && y > 0.5f && x < 199.5f && y < 199.5f; }

// Every other polygon of a 200 x 200 grid, at the sizes of `view` and of
// `run --view`: every view shows about as much grey as yellow over the grid,
// not a solid yellow (the odd polygons are the odd columns: in the Top view
// each column lies alone, in the Right view each row holds both).
TEST(DenseSelection, HalfOfAGridSelectedShowsAsHalfInEveryView) {
  std::string grid = gridFile(200);
  std::string odd;
  for (int polygon = 1; polygon < 200 * 200; polygon += 2)
    odd += (odd.empty() ? "" : ",") + std::to_string(polygon);
  struct Case {
    const char* what;
    std::vector<std::string> args;
    bool runSide;
  };
  const Case cases[] = {
      {"view at 1600x1200",
       {"view", grid, "--png", pngPath("half"), "--select-polygons", odd},
       false},
      {"view at 3200x2400",
       {"view", grid, "--png", pngPath("half-large"), "--select-polygons", odd, "--size",
        "3200x2400"},
       false},
      {"the After side of run --view",
       {"run", modulePath(), "KZ-R_SelectEveryOtherPoly_Odd", grid, "--view", pngPath("half-run")},
       true},
  };
  for (const Case& c : cases) {
    GridPicture picture(200, c.args, c.runSide);
    for (ViewKind kind : kAllViews) {
      double share = picture.yellowShare(kind, 200, anywhere);
      EXPECT_GT(share, 0.3) << c.what << ", " << viewName(kind);
      EXPECT_LT(share, 0.7) << c.what << ", " << viewName(kind);
    }
  }
}

// All polygons but one, and a grid whose top row Sel With Surf leaves out:
// the unselected ones show where they lie, and the rest stays yellow.
TEST(DenseSelection, UnselectedPolygonsAmongSelectedOnesShow) {
  std::string grid = gridFile(200);
  // Polygon 20100: the one at (100, 100).
  GridPicture allButOne(
      200,
      {"view", grid, "--png", pngPath("all-but-one"), "--select-polygons", "0-20099,20101-39999"},
      false);
  for (ViewKind kind : {ViewKind::kPerspective, ViewKind::kFront}) {
    constexpr int kReach = 3;
    int nearby = (2 * kReach + 1) * (2 * kReach + 1);
    EXPECT_LE(allButOne.yellowNear(kind, 100.5f, 100.5f, kReach), nearby - 4) << viewName(kind);
    double rest = allButOne.yellowShare(kind, 200, [](float x, float y) {
      return anywhere(x, y) && (std::abs(x - 100.5f) > 5 || std::abs(y - 100.5f) > 5);
    });
    EXPECT_GT(rest, 0.99) << viewName(kind);
  }

  GridPicture topRowLeft(200,
                         {"run", modulePath(), "KZ-R_SelectWithSurface", grid, "--view",
                          pngPath("top-row"), "--select-polygons", "0"},
                         true);
  for (ViewKind kind : {ViewKind::kPerspective, ViewKind::kFront, ViewKind::kRight}) {
    double topRow = topRowLeft.yellowShare(kind, 200, [](float x, float y) {
      return x > 0.5f && x < 199.5f && y > 199.2f && y < 199.8f;
    });
    EXPECT_LT(topRow, 0.5) << viewName(kind);
    double below = topRowLeft.yellowShare(
        kind, 200, [](float x, float y) { return anywhere(x, y) && y < 197; });
    EXPECT_GT(below, 0.99) << viewName(kind);
  }
}

// One polygon of 65,536 selected, in the middle: a handful of yellow pixels
// where it lies in every view, and hardly any elsewhere.
TEST(DenseSelection, OneSelectedPolygonOfManyShowsInEveryView) {
  GridPicture picture(
      256, {"view", gridFile(256), "--png", pngPath("one"), "--select-polygons", "32896"}, false);
  for (ViewKind kind : kAllViews) {
    EXPECT_GE(picture.yellowNear(kind, 128.5f, 128.5f, 4), 4) << viewName(kind);
    double elsewhere = picture.yellowShare(kind, 256, [](float x, float y) {
      return std::abs(x - 128.5f) > 8 && std::abs(y - 128.5f) > 8;
    });
    EXPECT_LT(elsewhere, 0.01) << viewName(kind);
  }
}

}  // namespace
}  // namespace quorlex::test
