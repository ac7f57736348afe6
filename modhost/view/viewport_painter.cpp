#include "view/viewport_painter.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "view/coverage_layer.h"
#include "view/view_palette.h"

namespace modhost::view {

namespace {

// Strokes and fills go to cairo in batches of at most kBatchPolygons
// polygons and kBatchEdges edges (a polygon of more edges goes alone):
// cairo's cost and memory for a path grow faster than its edges, so that 300
// polygons of 1023 points in one path cost several times what they cost in
// small batches, and 4096 of them gigabytes. Overlapping polygons of one
// batch fill and stroke as their union; the batches of an object of
// triangles and quads are the kBatchPolygons they always were.
constexpr std::size_t kBatchPolygons = 4096;
constexpr std::size_t kBatchEdges = 4 * kBatchPolygons;

void setColour(cairo_t* cr, Rgb colour, double alpha = 1) {
  cairo_set_source_rgba(cr, colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0, alpha);
}

PixelRows pixelsOf(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  return {reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface)),
          cairo_image_surface_get_stride(surface) / 4, cairo_image_surface_get_width(surface),
          cairo_image_surface_get_height(surface)};
}

// A filled disc with an anti-aliased rim, clipped to `clip`.
void drawDot(const PixelRows& image, Rect clip, ScreenPoint centre, double radius, Rgb colour) {
  if (!std::isfinite(centre.x) || !std::isfinite(centre.y)) return;
  int x0 = std::max(clip.x, int(std::floor(centre.x - radius - 1)));
  int x1 = std::min(clip.x + clip.width - 1, int(std::ceil(centre.x + radius + 1)));
  int y0 = std::max(clip.y, int(std::floor(centre.y - radius - 1)));
  int y1 = std::min(clip.y + clip.height - 1, int(std::ceil(centre.y + radius + 1)));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      double dx = x + 0.5 - centre.x, dy = y + 0.5 - centre.y;
      double coverage = std::clamp(radius + 0.5 - std::sqrt(dx * dx + dy * dy), 0.0, 1.0);
      if (coverage > 0) blendPixel(image.at(x, y), colour, coverage);
    }
}

// The pixels within `half` of `centre` across and down, clipped to `clip`.
void fillSquare(const PixelRows& image, Rect clip, ScreenPoint centre, int half, Rgb colour) {
  // Also false for NaN, and before a far position is made an int.
  if (!(centre.x > float(clip.x - half - 1) && centre.x < float(clip.x + clip.width + half) &&
        centre.y > float(clip.y - half - 1) && centre.y < float(clip.y + clip.height + half)))
    return;
  int cx = int(std::floor(centre.x)), cy = int(std::floor(centre.y));
  int x0 = std::max(clip.x, cx - half), x1 = std::min(clip.x + clip.width - 1, cx + half);
  int y0 = std::max(clip.y, cy - half), y1 = std::min(clip.y + clip.height - 1, cy + half);
  std::uint32_t pixel = std::uint32_t(colour.red) << 16 | std::uint32_t(colour.green) << 8 |
                        std::uint32_t(colour.blue);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) image.at(x, y) = pixel;
}

double densityOpacity(float ink) {
  // The ink of one polygon of the density limit's size, alone in its pixels.
  constexpr double kOnePolygon = 2.0;
  if (ink < kOnePolygon) return kFaintAlpha * ink / kOnePolygon;
  return std::min(kDensityMaxAlpha, kFaintAlpha + kDensityStep * std::log2(ink / kOnePolygon));
}

// A cross three pixels wide, so that a lone speck can be seen.
void splatCross(CoverageLayer& layer, ScreenPoint centre) {
  for (auto [dx, dy] : {std::pair{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}})
    layer.splat(centre.x + dx, centre.y + dy, 1);
}

// Greys spread by the golden ratio, so that neighbouring surface numbers
// differ clearly; slot 0 (no surface) is the lightest.
Rgb surfaceGrey(std::size_t slot) {
  double spread = slot == 0 ? 1 : std::fmod(0.618034 * double(slot), 1.0);
  auto level = std::uint8_t(std::lround(140 + 90 * spread));
  return {level, level, level};
}

struct Extent {
  float minX, minY, maxX, maxY;
  float size() const { return std::max(maxX - minX, maxY - minY); }
};

class ViewportJob {
 public:
  ViewportJob(cairo_surface_t* surface, ViewKind kind, const LayerSource& layer, Rect viewport,
              Rect drawingArea, const ViewStyle& style)
      : style_(style),
        surface_(surface),
        layer_(layer),
        viewport_(viewport),
        projection_(kind, layer, drawingArea),
        cr_(cairo_create(surface)),
        wires_(viewport),
        selectedSpecks_(viewport) {
    cairo_rectangle(cr_, viewport.x, viewport.y, viewport.width, viewport.height);
    cairo_clip(cr_);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    screen_.resize(layer.pointCount());
    for (std::size_t i = 0; i < layer.pointCount(); ++i)
      screen_[i] = projection_.project(layer.position(i));
  }
  ~ViewportJob() { cairo_destroy(cr_); }
  ViewportJob(const ViewportJob&) = delete;
  ViewportJob& operator=(const ViewportJob&) = delete;

  void run() {
    setColour(cr_, kViewportBackground);
    cairo_paint(cr_);
    sortPolygons();
    if (style_.shadeSurfaces) shadeSurfaces();
    strokeWires();
    wires_.blendInto(pixelsOf(surface_), kWire, densityOpacity);
    cairo_surface_mark_dirty(surface_);
    fillSelected();
    drawPoints();
    markSmallSelected();
  }

 private:
  bool extentOf(std::size_t polygon, Extent* extent) const {
    bool any = false;
    for (std::uint32_t point : layer_.polygonPoints(polygon)) {
      if (point >= screen_.size()) continue;
      ScreenPoint p = screen_[point];
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
      if (!any) {
        *extent = {p.x, p.y, p.x, p.y}, any = true;
        continue;
      }
      extent->minX = std::min(extent->minX, p.x), extent->maxX = std::max(extent->maxX, p.x);
      extent->minY = std::min(extent->minY, p.y), extent->maxY = std::max(extent->maxY, p.y);
    }
    return any;
  }

  // Sub-pixel polygons go to the coverage layers at once; the others are
  // kept to be drawn as paths.
  void sortPolygons() {
    for (std::size_t i = 0; i < layer_.polygonCount(); ++i) {
      Extent extent;
      if (!extentOf(i, &extent)) continue;
      bool selected = layer_.polygonSelected(i);
      if (extent.size() >= kDensityExtent) {
        if (selected)
          selected_.push_back(i);
        else
          plain_[extent.size() < kFaintExtent  ? 0
                 : extent.size() < kFullExtent ? 1
                                               : 2]
              .push_back(i);
        continue;
      }
      float cx = (extent.minX + extent.maxX) / 2, cy = (extent.minY + extent.maxY) / 2;
      if (selected) {
        splatCross(selectedSpecks_, {cx, cy});
      } else {
        // The ink of its edges: about twice the span of its outline.
        wires_.splat(cx, cy,
                     std::max(0.25f, 2 * (extent.maxX - extent.minX + extent.maxY - extent.minY)));
      }
    }
  }

  // Each outline goes in anticlockwise on screen, so that overlapping
  // polygons fill as their union whichever way they face.
  void addPath(std::size_t polygon) {
    outline_.clear();
    for (std::uint32_t point : layer_.polygonPoints(polygon)) {
      if (point >= screen_.size()) continue;
      ScreenPoint p = screen_[point];
      if (std::isfinite(p.x) && std::isfinite(p.y)) outline_.push_back(p);
    }
    if (outline_.empty()) return;
    double twiceArea = 0;
    for (std::size_t i = 0; i < outline_.size(); ++i) {
      const ScreenPoint& a = outline_[i];
      const ScreenPoint& b = outline_[(i + 1) % outline_.size()];
      twiceArea += double(a.x) * b.y - double(b.x) * a.y;
    }
    if (twiceArea < 0) std::reverse(outline_.begin(), outline_.end());
    cairo_move_to(cr_, outline_[0].x, outline_[0].y);
    for (std::size_t i = 1; i < outline_.size(); ++i)
      cairo_line_to(cr_, outline_[i].x, outline_[i].y);
    if (outline_.size() > 2) cairo_close_path(cr_);
  }

  template <typename Finish>
  void inBatches(const std::vector<std::size_t>& polygons, Finish finish) {
    std::size_t inBatch = 0, edges = 0;
    for (std::size_t polygon : polygons) {
      std::size_t own = layer_.polygonPoints(polygon).size();
      if (inBatch > 0 && (inBatch == kBatchPolygons || edges + own > kBatchEdges)) {
        finish();
        inBatch = 0, edges = 0;
      }
      addPath(polygon);
      ++inBatch, edges += own;
    }
    if (inBatch > 0) finish();
  }

  // One fill per surface, in a grey of its own, under the wireframe.
  void shadeSurfaces() {
    std::vector<std::vector<std::size_t>> bySurface;
    for (const std::vector<std::size_t>& plain : plain_)
      for (std::size_t polygon : plain) {
        std::size_t slot = std::size_t(layer_.surfaceOf(polygon) + 1);  // 0: no surface
        if (slot >= bySurface.size()) bySurface.resize(slot + 1);
        bySurface[slot].push_back(polygon);
      }
    for (std::size_t slot = 0; slot < bySurface.size(); ++slot) {
      setColour(cr_, surfaceGrey(slot));
      inBatches(bySurface[slot], [this] { cairo_fill(cr_); });
    }
  }

  void strokeWires() {
    cairo_set_line_width(cr_, 1.0);
    constexpr double kAlpha[3] = {kFaintAlpha, kHalfAlpha, 1};
    for (int fade = 0; fade < 3; ++fade) {
      setColour(cr_, kWire, kAlpha[fade]);
      inBatches(plain_[fade], [this] { cairo_stroke(cr_); });
    }
  }

  void fillSelected() {
    setColour(cr_, kSelection, kSelectionFillAlpha);
    inBatches(selected_, [this] { cairo_fill(cr_); });
    selectedSpecks_.blendInto(pixelsOf(surface_), kSelection,
                              [](float) { return kSelectionFillAlpha; });
    cairo_surface_mark_dirty(surface_);
    setColour(cr_, kSelection);
    cairo_set_line_width(cr_, 1.5);
    inBatches(selected_, [this] { cairo_stroke(cr_); });
  }

  void drawPoints() {
    PixelRows image = pixelsOf(surface_);
    if (layer_.pointCount() <= kMostPlainPoints)
      for (std::size_t i = 0; i < layer_.pointCount(); ++i)
        if (!layer_.pointSelected(i)) drawDot(image, viewport_, screen_[i], 1.2, kPoint);
    std::size_t selected = 0;
    for (std::size_t i = 0; i < layer_.pointCount(); ++i) selected += layer_.pointSelected(i);
    if (selected <= kMostDots) {
      for (std::size_t i = 0; i < layer_.pointCount(); ++i)
        if (layer_.pointSelected(i)) {
          drawDot(image, viewport_, screen_[i], 3.6, kPointOutline);
          drawDot(image, viewport_, screen_[i], 2.6, kSelection);
        }
    } else {
      // So many that dots would merge: each a small cross, at full strength.
      CoverageLayer crosses(viewport_);
      for (std::size_t i = 0; i < layer_.pointCount(); ++i)
        if (layer_.pointSelected(i)) splatCross(crosses, screen_[i]);
      crosses.blendInto(image, kSelection, [](float) { return 1.0; });
    }
    cairo_surface_mark_dirty(surface_);
  }

  // A selected polygon of a few pixels would hide under its own points'
  // dots: each gets a solid yellow square over everything, so that it shows
  // at any size.
  void markSmallSelected() {
    PixelRows image = pixelsOf(surface_);
    for (std::size_t i = 0; i < layer_.polygonCount(); ++i) {
      Extent extent;
      if (!layer_.polygonSelected(i) || !extentOf(i, &extent) || extent.size() >= kMarkExtent)
        continue;
      fillSquare(image, viewport_,
                 {(extent.minX + extent.maxX) / 2, (extent.minY + extent.maxY) / 2}, kMarkHalfSide,
                 kSelection);
    }
    cairo_surface_mark_dirty(surface_);
  }

  ViewStyle style_;
  cairo_surface_t* surface_;
  const LayerSource& layer_;
  Rect viewport_;
  ViewProjection projection_;
  cairo_t* cr_;
  std::vector<ScreenPoint> screen_;
  std::vector<ScreenPoint> outline_;   // the polygon being added
  std::vector<std::size_t> plain_[3];  // by fade: faint, half, solid
  std::vector<std::size_t> selected_;
  CoverageLayer wires_, selectedSpecks_;
};

}  // namespace

void paintViewport(cairo_surface_t* surface, ViewKind kind, const LayerSource& layer, Rect viewport,
                   Rect drawingArea, const ViewStyle& style) {
  ViewportJob(surface, kind, layer, viewport, drawingArea, style).run();
}

}  // namespace modhost::view
