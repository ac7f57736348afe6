// The four views read back pixel by pixel: yellow where the selection is and
// nowhere else, the axes as Modeler shows them, dense meshes as a tone.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "support/view_fixture.h"
#include "view/view_drawing.h"
#include "view/view_layout.h"
#include "view/view_palette.h"

namespace quorlex_test {
namespace {

using namespace modhost;
using namespace modhost::view;

constexpr ViewKind kOrthographic[] = {ViewKind::kTop, ViewKind::kFront, ViewKind::kRight};

struct Picture {
  Picture(const Layer& drawn, int width = 800, int height = 600)
      : layer(drawn), places(fourViewLayout(width, height)) {
    std::string error;
    std::unique_ptr<ViewDrawing> drawing = ViewDrawing::open(&error);
    EXPECT_TRUE(drawing) << error;
    if (drawing) image = drawing->fourViews(LayerSource(layer), width, height);
    for (const ViewportPlace& p : places)
      projections.emplace_back(p.kind, LayerSource(layer), p.framed);
  }

  const ViewportPlace& place(ViewKind kind) const {
    for (const ViewportPlace& p : places)
      if (p.kind == kind) return p;
    return places[0];
  }
  ScreenPoint at(ViewKind kind, const std::array<float, 3>& position) const {
    return projections[std::size_t(&place(kind) - places.data())].project(position);
  }
  Rgb pixel(ViewKind kind, const std::array<float, 3>& position) const {
    ScreenPoint p = at(kind, position);
    return image.pixel(int(p.x), int(p.y));
  }
  // The mean of the yellow pixels' positions in a view's body.
  bool yellowCentre(ViewKind kind, double* x, double* y) const {
    const Rect& body = place(kind).body;
    double sumX = 0, sumY = 0, count = 0;
    for (int py = body.y; py < body.y + body.height; ++py)
      for (int px = body.x; px < body.x + body.width; ++px)
        if (isSelectionYellow(image.pixel(px, py))) sumX += px, sumY += py, ++count;
    if (count == 0) return false;
    *x = sumX / count, *y = sumY / count;
    return true;
  }

  Layer layer;
  std::array<ViewportPlace, 4> places;
  std::vector<ViewProjection> projections;  // parallel to places
  Framebuffer image;
};

std::size_t yellowPixels(const Framebuffer& image) {
  std::size_t count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += isSelectionYellow(image.pixel(x, y));
  return count;
}

Layer tilesWith(const std::vector<int>& selectedTiles,
                const std::vector<int>& selectedPoints = {}) {
  Layer layer = tilesObject().layers[0];
  for (int tile : selectedTiles) layer.setPolygonSelected(tile, true);
  for (int point : selectedPoints) layer.setPointSelected(point, true);
  return layer;
}

TEST(ViewPixels, TheYellowTellsWhichPolygonsAreSelectedInEachOrthographicView) {
  const std::vector<std::vector<int>> selections = {{0}, {1, 3}, {0, 1, 2, 3}, {2}};
  for (const std::vector<int>& selected : selections) {
    Picture picture(tilesWith(selected));
    for (int tile = 0; tile < kTileCount; ++tile) {
      bool isSelected = std::find(selected.begin(), selected.end(), tile) != selected.end();
      for (ViewKind kind : kOrthographic) {
        Rgb inside = picture.pixel(kind, tileCentre(tile));
        EXPECT_EQ(isSelectionYellow(inside), isSelected)
            << "tile " << tile << " in the " << viewName(kind) << " view: rgb(" << int(inside.red)
            << "," << int(inside.green) << "," << int(inside.blue) << ")";
      }
    }
  }
}

Layer denseMesh(int columns, int rows, std::size_t selectedPolygon = SIZE_MAX);

TEST(ViewPixels, NothingSelectedMeansNoYellowAnywhere) {
  EXPECT_EQ(yellowPixels(Picture(tilesWith({})).image), 0u);
  EXPECT_EQ(yellowPixels(Picture(denseMesh(400, 130)).image), 0u);
  // A selected point is all the yellow there is: a dot in each of the views.
  Picture point(tilesWith({}, {5}));
  std::size_t yellow = yellowPixels(point.image);
  EXPECT_GT(yellow, 4u * 8);
  EXPECT_LT(yellow, 4u * 40);
}

TEST(ViewPixels, SelectedPointsAreYellowDotsWhereTheyLie) {
  Picture picture(tilesWith({}, {5, 10}));
  for (ViewKind kind :
       {ViewKind::kTop, ViewKind::kPerspective, ViewKind::kFront, ViewKind::kRight}) {
    for (int point : {5, 10})
      EXPECT_TRUE(isSelectionYellow(picture.pixel(kind, picture.layer.position(point))))
          << "point " << point << " in the " << viewName(kind) << " view";
    EXPECT_FALSE(isSelectionYellow(picture.pixel(kind, picture.layer.position(0))))
        << viewName(kind);
  }
}

// Layers with nothing to frame, or points no view can place, still draw:
// every view framed about what there is, the selected point in its middle.
TEST(ViewPixels, DegenerateLayersDrawWithTheSelectionInTheMiddle) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    std::vector<std::array<float, 3>> points;  // the first one selected
    std::vector<std::vector<std::uint32_t>> polygons;
  };
  const Case cases[] = {
      {"no points", {}, {}},
      {"one point", {{5, 5, 5}}, {}},
      {"all in one place", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, {{0, 1, 2}}},
      {"a point at NaN and one at infinity",
       {{0, 0, 0}, {kNaN, 0, 0}, {kInf, 1, 1}, {1, 1, 1}},
       {{0, 1, 2}, {0, 3, 2}}},
      {"a polygon of one point and one of two", {{0, 0, 0}, {1, 1, 1}}, {{0}, {0, 1}}},
  };
  for (const Case& c : cases) {
    ObjectBuilder builder;
    builder.layer(1);
    for (std::size_t i = 0; i < c.points.size(); ++i)
      builder.point(c.points[i][0], c.points[i][1], c.points[i][2], i == 0);
    for (const std::vector<std::uint32_t>& polygon : c.polygons) builder.polygon(polygon);
    Picture picture(builder.build().layers[0]);
    ASSERT_EQ(picture.image.width(), 800) << c.what;
    if (c.points.empty()) {
      EXPECT_EQ(yellowPixels(picture.image), 0u) << c.what;
      continue;
    }
    if (c.points.size() == 1 || c.what == std::string("all in one place")) {
      for (const ViewportPlace& place : picture.places) {
        double x = 0, y = 0;
        ASSERT_TRUE(picture.yellowCentre(place.kind, &x, &y))
            << c.what << ", " << viewName(place.kind);
        EXPECT_NEAR(x, place.framed.x + place.framed.width / 2.0, 2) << c.what;
        EXPECT_NEAR(y, place.framed.y + place.framed.height / 2.0, 2) << c.what;
      }
    } else {
      EXPECT_GT(yellowPixels(picture.image), 0u) << c.what;
    }
  }
}

// Points at the origin and one unit along each axis; the one selected shows
// where each view puts that axis: Top has X to the right and Z up, Front X
// to the right and Y up, Right Z to the right and Y up.
TEST(ViewPixels, EachViewLooksAlongItsAxis) {
  struct Case {
    int axis;                // 0 X, 1 Y, 2 Z
    int side[3], height[3];  // per view (Top, Front, Right): -1 left/down, 0 middle, 1 right/up
  };
  const Case cases[] = {
      {0, {1, 1, -1}, {-1, -1, -1}},
      {1, {-1, -1, -1}, {-1, 1, 1}},
      {2, {-1, -1, 1}, {1, -1, -1}},
  };
  for (const Case& c : cases) {
    ObjectBuilder builder;
    builder.point(0, 0, 0);
    for (int axis = 0; axis < 3; ++axis) {
      float p[3] = {0, 0, 0};
      p[axis] = 1;
      builder.point(p[0], p[1], p[2], axis == c.axis);
    }
    Picture picture(builder.build().layers[0]);
    for (int v = 0; v < 3; ++v) {
      const Rect& framed = picture.place(kOrthographic[v]).framed;
      double x = 0, y = 0;
      ASSERT_TRUE(picture.yellowCentre(kOrthographic[v], &x, &y));
      double across = x - (framed.x + framed.width / 2.0);
      double up = (framed.y + framed.height / 2.0) - y;
      auto sign = [](double d) { return std::abs(d) < 3 ? 0 : (d > 0 ? 1 : -1); };
      EXPECT_EQ(sign(across), c.side[v]) << "axis " << c.axis << ", " << viewName(kOrthographic[v]);
      EXPECT_EQ(sign(up), c.height[v]) << "axis " << c.axis << ", " << viewName(kOrthographic[v]);
    }
  }
}

// A tilted grid, its columns crowded towards x = 0 (x = (i / columns)^2), so
// that every polygon is smaller than the density limit.
Layer denseMesh(int columns, int rows, std::size_t selectedPolygon) {
  ObjectBuilder builder;
  for (int j = 0; j <= rows; ++j)
    for (int i = 0; i <= columns; ++i) {
      float x = float(i) / columns;
      x *= x;
      float y = float(j) / rows;
      builder.point(x, y, 0.5f * (x + y));
    }
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < columns; ++i) {
      std::uint32_t a = std::uint32_t(j * (columns + 1) + i);
      builder.polygon({a, a + 1, a + std::uint32_t(columns) + 2, a + std::uint32_t(columns) + 1});
    }
  Layer layer = builder.build().layers[0];
  if (selectedPolygon < layer.polygonCount()) layer.setPolygonSelected(selectedPolygon, true);
  return layer;
}

double meanGrey(const Framebuffer& image, const Picture& picture, ViewKind kind, float fromX,
                float toX) {
  double sum = 0;
  int count = 0;
  for (float x = fromX; x <= toX; x += 0.01f)
    for (float y = 0.2f; y <= 0.8f; y += 0.01f) {
      ScreenPoint p = picture.at(kind, {x, y, 0.5f * (x + y)});
      Rgb pixel = image.pixel(int(p.x), int(p.y));
      sum += (pixel.red + pixel.green + pixel.blue) / 3.0, ++count;
    }
  return sum / count;
}

TEST(ViewPixels, DenseMeshesShowAsToneAndEverySelectedPolygonStillShows) {
  int columns = 400, rows = 130;
  std::size_t selected = std::size_t(rows / 2) * columns + 40;  // x about 0.01, crowded
  Picture picture(denseMesh(columns, rows, selected));
  // Darker where the columns crowd, lighter where they spread; neither the
  // background nor solid wire.
  double crowded = meanGrey(picture.image, picture, ViewKind::kFront, 0.02f, 0.08f);
  double spread = meanGrey(picture.image, picture, ViewKind::kFront, 0.8f, 0.95f);
  EXPECT_LT(crowded + 15, spread);
  EXPECT_GT(crowded, kWire.red + 5);
  EXPECT_LT(spread, kViewportBackground.red - 20);

  std::array<float, 3> centre{};
  for (std::uint32_t point : picture.layer.polygonPoints(selected))
    for (int axis = 0; axis < 3; ++axis) centre[axis] += picture.layer.position(point)[axis] / 4;
  for (ViewKind kind : kOrthographic)
    EXPECT_TRUE(isSelectionYellow(picture.pixel(kind, centre))) << viewName(kind);
}

// One small polygon selected in a large object, at sizes from a fraction of
// a pixel to a few pixels, where its own points' dots would cover it: each
// view still shows a handful of yellow pixels where it lies.
TEST(ViewPixels, ALoneSmallSelectedPolygonShowsInEveryView) {
  for (float side : {0.05f, 0.4f, 1.0f, 2.0f}) {
    ObjectBuilder builder;
    builder.layer(1);
    // A box 100 units across, each face its own polygon.
    for (int corner = 0; corner < 8; ++corner)
      builder.point(corner & 1 ? 100.0f : 0.0f, corner & 2 ? 100.0f : 0.0f,
                    corner & 4 ? 100.0f : 0.0f);
    for (const std::vector<std::uint32_t>& face : {std::vector<std::uint32_t>{0, 1, 3, 2},
                                                   {4, 6, 7, 5},
                                                   {0, 4, 5, 1},
                                                   {2, 3, 7, 6},
                                                   {0, 2, 6, 4},
                                                   {1, 5, 7, 3}})
      builder.polygon(face);
    // Tilted, so that it has an inside in every view.
    const std::array<float, 3> at{30, 40, 50};
    std::uint32_t a = builder.point(at[0], at[1], at[2]);
    std::uint32_t b = builder.point(at[0] + side, at[1] + side / 2, at[2]);
    std::uint32_t c = builder.point(at[0] + side, at[1] + 1.5f * side, at[2] + side / 2);
    std::uint32_t d = builder.point(at[0], at[1] + side, at[2] + side / 2);
    builder.polygon({a, b, c, d}).select();
    Picture picture(builder.build().layers[0]);
    for (const ViewportPlace& place : picture.places) {
      ScreenPoint centre = picture.at(place.kind, at);
      std::size_t yellow = 0;
      for (int y = int(centre.y) - 12; y <= int(centre.y) + 12; ++y)
        for (int x = int(centre.x) - 12; x <= int(centre.x) + 12; ++x)
          yellow += isSelectionYellow(picture.image.pixel(x, y));
      EXPECT_GE(yellow, 9u) << "a polygon " << side << " across, " << viewName(place.kind);
    }
    EXPECT_LT(yellowPixels(picture.image), 4u * 400) << "only the polygon is yellow";
  }
}

}  // namespace
}  // namespace quorlex_test
