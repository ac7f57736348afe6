// A view painted in bands of rows, as the views of a large object are, is
// the view painted whole: no seam, no stroke or fill lost at a band's edge,
// at most a level of anti-aliasing apart where cairo cuts an edge.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "object/object_builder.h"
#include "view/view_palette.h"
#include "view/viewport_painter.h"

namespace quorlex_test {
namespace {

using namespace modhost;
using namespace modhost::view;

// Rings of 300-point polygons over one another, crossing every band, every
// third selected, with points selected on one of them.
Layer ringsLayer() {
  ObjectBuilder builder;
  builder.layer(1, "Rings");
  constexpr int kRings = 12, kAround = 300;
  for (int ring = 0; ring < kRings; ++ring) {
    std::vector<std::uint32_t> points;
    float radius = 1 + 0.3f * float(ring), cx = 0.2f * float(ring % 4);
    for (int k = 0; k < kAround; ++k) {
      float angle = 6.2831853f * float(k) / kAround;
      // A wavy rim: edges at every slope.
      float r = radius * (1 + 0.05f * std::sin(9 * angle));
      points.push_back(builder.point(cx + r * std::cos(angle), r * std::sin(angle), 0.1f * r));
    }
    builder.polygon(points).surface(ring % 2 == 0 ? "Even" : "Odd");
  }
  Layer layer = builder.build().layers[0];
  // Each ring is one polygon, so its number is the polygon's index: 0, 3, 6 and 9 are selected.
  // The 40 points selected next all lie on ring 0, which has points 0 to 299.
  for (int ring = 0; ring < kRings; ring += 3) layer.setPolygonSelected(ring, true);
  for (std::size_t point = 0; point < 40; ++point) layer.setPointSelected(point, true);
  return layer;
}

std::vector<std::uint32_t> paint(const ViewportPainting& view, int width, int height, int bands) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  // cairo asks for a flush before its pixels are written directly and for mark_dirty afterwards,
  // so the pair encloses all the bands.
  cairo_surface_flush(surface);
  Rect body = view.viewport();
  // A band ends where the next begins, by the same expression, and the last ends at the body's
  // edge: 300 rows from 20 in two bands are 20 to 170 and 170 to 320.
  for (int band = 0; band < bands; ++band)
    view.paintRows(surface, body.y + body.height * band / bands,
                   body.y + body.height * (band + 1) / bands);
  cairo_surface_mark_dirty(surface);
  cairo_surface_flush(surface);
  const auto* data = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface));
  // The stride is in bytes and may exceed the width, so rows are stepped by it, counted in 32-bit
  // pixels. The top byte of RGB24 is undefined and masked off below, or equal colours could
  // compare as different.
  int stride = cairo_image_surface_get_stride(surface) / 4;
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.push_back(data[std::size_t(y) * stride + x] & 0xFFFFFF);
  cairo_surface_destroy(surface);
  return pixels;
}

// The largest difference of a single channel, not their sum: 0x102030 and 0x112C30 differ by 1, 12
// and 0, which gives 12.
int channelGap(std::uint32_t a, std::uint32_t b) {
  int gap = 0;
  for (int shift : {0, 8, 16})
    gap = std::max(gap, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  return gap;
}

TEST(ViewBands, AViewPaintedInBandsIsTheViewPaintedWhole) {
  const Layer layer = ringsLayer();
  const LayerSource source(layer);
  constexpr int kWidth = 420, kHeight = 340;
  const Rect body{10, 20, 400, 300}, framed{28, 38, 364, 264};
  for (bool shade : {false, true})
    for (ViewKind kind : {ViewKind::kFront, ViewKind::kPerspective}) {
      SCOPED_TRACE(std::string(shade ? "shaded, " : "") +
                   (kind == ViewKind::kFront ? "Front" : "Perspective"));
      ViewportPainting view(kind, source, body, framed, ViewStyle{shade});
      // One band over the whole body is the reference for the banded pictures.
      const std::vector<std::uint32_t> whole = paint(view, kWidth, kHeight, 1);
      std::size_t yellow = 0, wire = 0;
      for (std::uint32_t pixel : whole) {
        Rgb rgb{std::uint8_t(pixel >> 16), std::uint8_t(pixel >> 8), std::uint8_t(pixel)};
        yellow += isSelectionYellow(rgb);
        wire += rgb.red < kViewportBackground.red - 40 && !isSelectionYellow(rgb);
      }
      // Two empty pictures would agree as well, so both kinds of content must be there before the
      // comparison means anything.
      ASSERT_GT(yellow, 2000u) << "the selected rings are filled";
      ASSERT_GT(wire, 2000u) << "the others are drawn";
      // 2 divides the 300 rows evenly, 7 and 8 do not.
      for (int bands : {2, 7, 8}) {
        const std::vector<std::uint32_t> banded = paint(view, kWidth, kHeight, bands);
        std::size_t apart = 0;
        int widest = 0;
        for (std::size_t i = 0; i < whole.size(); ++i) {
          int gap = channelGap(whole[i], banded[i]);
          apart += gap > 0;
          widest = std::max(widest, gap);
        }
        // The limits complement each other: a lost stroke may touch few pixels but would exceed 12
        // in a channel, while slight differences must stay under 714 of the 142800 pixels.
        EXPECT_LE(widest, 12) << bands << " bands";
        EXPECT_LT(apart, whole.size() / 200) << bands << " bands";
      }
    }
}

}  // namespace
}  // namespace quorlex_test
