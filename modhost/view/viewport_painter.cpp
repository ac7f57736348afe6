#include "view/viewport_painter.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "view/coverage_layer.h"
#include "view/selection_share.h"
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

// The pixels within `half` of `centre` across and down, clipped to `clip`,
// but for those that `share` gives to unselected polygons.
void fillSquare(const PixelRows& image, Rect clip, ScreenPoint centre, int half, Rgb colour,
                const SelectionShare* share) {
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
    for (int x = x0; x <= x1; ++x)
      if (!share || share->at(x, y) != SelectionShare::Shown::kUnselected) image.at(x, y) = pixel;
}

Rgb rgbOf(std::uint32_t pixel) {
  return {std::uint8_t(pixel >> 16), std::uint8_t(pixel >> 8), std::uint8_t(pixel)};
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

struct Extent : ScreenBox {
  float size() const { return std::max(maxX - minX, maxY - minY); }
};

// A polygon drawn as a path, and the rows its outline spans.
struct PathPolygon {
  std::size_t polygon;
  float top, bottom;
};

// How far past its outline a path's pixels reach: half the widest line and
// the anti-aliased edge.
constexpr float kPathReach = 2;

}  // namespace

// What every band of the view draws from: the points projected, the
// polygons sorted into those drawn as paths and those splatted as density,
// the marks of small selected polygons.
struct ViewportPainting::Prepared {
  Prepared(ViewKind kind, const LayerSource& layer, Rect viewport, Rect drawingArea,
           const ViewStyle& style)
      : style(style),
        layer(layer),
        viewport(viewport),
        projection(kind, layer, drawingArea),
        wires(viewport),
        selectedSpecks(viewport),
        pointCrosses(viewport) {
    screen.resize(layer.pointCount());
    for (std::size_t i = 0; i < layer.pointCount(); ++i)
      screen[i] = projection.project(layer.position(i));
    sortPolygons();
    if (!marks.empty()) shareSmallPolygons();
    if (style.shadeSurfaces) sortBySurface();
    for (std::size_t i = 0; i < layer.pointCount(); ++i) selectedPoints += layer.pointSelected(i);
    // So many that dots would merge: each a small cross, at full strength.
    if (selectedPoints > kMostDots)
      for (std::size_t i = 0; i < layer.pointCount(); ++i)
        if (layer.pointSelected(i)) splatCross(pointCrosses, screen[i]);
  }

  bool extentOf(std::size_t polygon, Extent* extent) const {
    bool any = false;
    for (std::uint32_t point : layer.polygonPoints(polygon)) {
      if (point >= screen.size()) continue;
      ScreenPoint p = screen[point];
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
      if (!any) {
        *extent = {{p.x, p.y, p.x, p.y}}, any = true;
        continue;
      }
      extent->minX = std::min(extent->minX, p.x), extent->maxX = std::max(extent->maxX, p.x);
      extent->minY = std::min(extent->minY, p.y), extent->maxY = std::max(extent->maxY, p.y);
    }
    return any;
  }

  // Sub-pixel polygons go to the coverage layers at once; the others are
  // kept to be drawn as paths. A selected polygon of a few pixels would hide
  // under its own points' dots: each gets a solid yellow square over
  // everything, so that it shows at any size, but for the pixels that the
  // share gives to unselected polygons.
  void sortPolygons() {
    for (std::size_t i = 0; i < layer.polygonCount(); ++i) {
      Extent extent{};
      if (!extentOf(i, &extent)) continue;
      bool isSelected = layer.polygonSelected(i);
      float cx = (extent.minX + extent.maxX) / 2, cy = (extent.minY + extent.maxY) / 2;
      if (isSelected && extent.size() < kMarkExtent) marks.push_back({{cx, cy}, false});
      if (extent.size() >= kDensityExtent) {
        PathPolygon path{i, extent.minY, extent.maxY};
        pathEdges += layer.polygonPoints(i).size();
        if (isSelected)
          (extent.size() < kMarkExtent ? selectedSmall : selected).push_back(path);
        else
          plain[extent.size() < kFaintExtent  ? 0
                : extent.size() < kFullExtent ? 1
                                              : 2]
              .push_back(path);
        continue;
      }
      if (isSelected) {
        splatCross(selectedSpecks, {cx, cy});
      } else {
        // The ink of its edges: about twice the span of its outline.
        wires.splat(cx, cy,
                    std::max(0.25f, 2 * (extent.maxX - extent.minX + extent.maxY - extent.minY)));
      }
    }
  }

  // Only where a small selected polygon is drawn is the share needed: a byte
  // a pixel (two floats more until it is settled), and passes over the small
  // polygons near the selected ones.
  void shareSmallPolygons() {
    share = std::make_unique<SelectionShare>(viewport);
    // Far enough that no polygon left out could reach, or be the neighbour
    // of one that reaches, what a small selected polygon draws.
    constexpr float kNear = kMarkExtent + 4 * kMarkHalfSide + 2;
    for (const Mark& each : marks) share->markNear(each.centre, kNear);
    // Every small selected polygon, and the unselected ones near them.
    std::vector<std::uint32_t> taking;  // an LWO2 file holds fewer than 2^30 polygons
    for (std::size_t i = 0; i < layer.polygonCount(); ++i) {
      Extent extent{};
      if (!extentOf(i, &extent) || extent.size() >= kMarkExtent) continue;
      bool isSelected = layer.polygonSelected(i);
      if (!isSelected && !share->near(extent)) continue;
      taking.push_back(std::uint32_t(i));
      share->cover(extent, isSelected);
    }
    auto eachSmall = [this, &taking](auto visit) {
      for (std::uint32_t i : taking) {
        Extent extent{};
        extentOf(i, &extent);
        visit(extent, layer.polygonSelected(i));
      }
    };
    std::size_t mark = 0;
    std::vector<Extent> aloneUnselected;
    eachSmall([&](const Extent& box, bool isSelected) {
      if (isSelected)
        marks[mark++].alone = share->alone(box, kMarkHalfSide, true);
      else if (share->alone(box, kMarkHalfSide, false))
        aloneUnselected.push_back(box);
    });
    share->settle();
    for (const Extent& box : aloneUnselected) share->showUnselected(box, kMarkHalfSide);
    for (bool isSelected : {false, true})
      eachSmall([this, isSelected](const Extent& box, bool each) {
        if (each == isSelected) share->keep(box, isSelected);
      });
  }

  void sortBySurface() {
    for (const std::vector<PathPolygon>& each : plain)
      for (const PathPolygon& path : each) {
        std::size_t slot = std::size_t(layer.surfaceOf(path.polygon) + 1);  // 0: no surface
        if (slot >= bySurface.size()) bySurface.resize(slot + 1);
        bySurface[slot].push_back(path);
      }
  }

  ViewStyle style;
  const LayerSource& layer;
  Rect viewport;
  ViewProjection projection;
  std::vector<ScreenPoint> screen;
  std::vector<PathPolygon> plain[3];                // by fade: faint, half, solid
  std::vector<PathPolygon> selected;                // kMarkExtent pixels across and more
  std::vector<PathPolygon> selectedSmall;           // drawn as paths, but smaller
  std::vector<std::vector<PathPolygon>> bySurface;  // the plain ones, when shaded
  std::size_t pathEdges = 0;                        // of the polygons drawn as paths
  CoverageLayer wires, selectedSpecks, pointCrosses;
  std::size_t selectedPoints = 0;
  struct Mark {
    ScreenPoint centre;  // of a small selected polygon
    bool alone;          // the only one near: marked over its unselected neighbours too
  };
  std::vector<Mark> marks;
  std::unique_ptr<SelectionShare> share;  // while there are marks
};

namespace {

// One band of rows of a view, drawn on a cairo surface of its own over the
// band's pixels `image` (cairo keeps state per surface, so that bands drawn
// at once each need their own), in the coordinates of the whole picture.
class BandPainter {
 public:
  BandPainter(const ViewportPainting::Prepared& view, const PixelRows& image)
      : view_(view),
        layer_(view.layer),
        band_{image.left, image.top, image.width, image.height},
        image_(image),
        surface_(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image.data),
                                                     CAIRO_FORMAT_RGB24, image.width, image.height,
                                                     image.stride * 4)),
        cr_(cairo_create(surface_)),
        banded_(image.top > view.viewport.y ||
                image.top + image.height < view.viewport.y + view.viewport.height) {
    cairo_translate(cr_, -image.left, -image.top);
    const Rect& viewport = view.viewport;
    cairo_rectangle(cr_, viewport.x, viewport.y, viewport.width, viewport.height);
    cairo_clip(cr_);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    if (view.pathEdges >= kLargeViewEdges) cairo_set_antialias(cr_, CAIRO_ANTIALIAS_FAST);
  }
  ~BandPainter() {
    cairo_destroy(cr_);
    cairo_surface_finish(surface_);  // its pixels written through
    cairo_surface_destroy(surface_);
  }
  BandPainter(const BandPainter&) = delete;
  BandPainter& operator=(const BandPainter&) = delete;

  void run() {
    setColour(cr_, kViewportBackground);
    cairo_paint(cr_);
    if (view_.style.shadeSurfaces) shadeSurfaces();
    strokeWires();
    view_.wires.blendInto(pixels(), kWire, densityOpacity, band_.y, bandBottom());
    cairo_surface_mark_dirty(surface_);
    paintSelected(view_.selected);
    if (view_.share) keepUnderSmallSelected();
    paintSelected(view_.selectedSmall, true);
    if (view_.share) settleShare();
    drawPoints();
    markSmallSelected();
  }

 private:
  int bandBottom() const { return band_.y + band_.height; }

  // The image's pixels, cairo's drawing on the band's surface settled.
  const PixelRows& pixels() {
    cairo_surface_flush(surface_);
    return image_;
  }

  // Each outline goes in anticlockwise on screen, so that overlapping
  // polygons fill as their union whichever way they face.
  void addPath(std::size_t polygon) {
    if (!outlineOf(polygon)) return;
    cairo_move_to(cr_, outline_[0].x, outline_[0].y);
    for (std::size_t i = 1; i < outline_.size(); ++i)
      cairo_line_to(cr_, outline_[i].x, outline_[i].y);
    if (outline_.size() > 2) cairo_close_path(cr_);
  }

  // For a fill in a band of a larger view: the outline cut to the rows
  // within reach of the band, the same area there at the cost of the edges
  // near the band.
  void addFillInBand(std::size_t polygon) {
    if (!banded_) return addPath(polygon);
    if (!outlineOf(polygon)) return;
    const float top = float(band_.y) - kPathReach, bottom = float(bandBottom()) + kPathReach;
    cutOutline([top](float y) { return y >= top; }, top);
    cutOutline([bottom](float y) { return y <= bottom; }, bottom);
    if (outline_.empty()) return;
    cairo_move_to(cr_, outline_[0].x, outline_[0].y);
    for (std::size_t i = 1; i < outline_.size(); ++i)
      cairo_line_to(cr_, outline_[i].x, outline_[i].y);
    if (outline_.size() > 2) cairo_close_path(cr_);
  }

  // Keeps the part of outline_ on the side of the row `y` where `inside`
  // holds (a polygon cut by a line).
  template <typename Inside>
  void cutOutline(Inside inside, float y) {
    cut_.clear();
    const std::size_t n = outline_.size();
    for (std::size_t i = 0; i < n; ++i) {
      const ScreenPoint& a = outline_[i];
      const ScreenPoint& b = outline_[(i + 1) % n];
      if (inside(a.y)) cut_.push_back(a);
      if (inside(a.y) != inside(b.y)) {
        float t = (y - a.y) / (b.y - a.y);
        cut_.push_back({a.x + (b.x - a.x) * t, y});
      }
    }
    outline_.swap(cut_);
  }

  // For a stroke in a band of a larger view: only the runs of edges that
  // reach the band, each with the edge before and after it, so that every
  // join in reach is drawn and every open end lies out of reach. Stroking
  // costs the polygon's edges near the band, not all of them.
  void addStrokeInBand(std::size_t polygon) {
    if (!banded_) return addPath(polygon);
    if (!outlineOf(polygon)) return;
    const std::size_t n = outline_.size();
    if (n <= 2) return addPath(polygon);
    const float top = float(band_.y) - kPathReach, bottom = float(bandBottom()) + kPathReach;
    auto reaches = [&](std::size_t edge) {
      const ScreenPoint& a = outline_[edge];
      const ScreenPoint& b = outline_[(edge + 1) % n];
      return std::max(a.y, b.y) >= top && std::min(a.y, b.y) <= bottom;
    };
    drawn_.assign(n, 0);
    bool all = true;
    for (std::size_t edge = 0; edge < n; ++edge)
      if (reaches(edge)) {
        drawn_[(edge + n - 1) % n] = drawn_[edge] = drawn_[(edge + 1) % n] = 1;
      }
    for (std::uint8_t each : drawn_) all = all && each;
    if (all) return addPath(polygon);
    // From the start of a run: an edge drawn after one not drawn.
    std::size_t start = 0;
    while (start < n && !(drawn_[start] && !drawn_[(start + n - 1) % n])) ++start;
    bool inRun = false;
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t edge = (start + k) % n;
      if (!drawn_[edge]) {
        inRun = false;
        continue;
      }
      if (!inRun) cairo_move_to(cr_, outline_[edge].x, outline_[edge].y), inRun = true;
      const ScreenPoint& end = outline_[(edge + 1) % n];
      cairo_line_to(cr_, end.x, end.y);
    }
  }

  // The polygon's points on screen, anticlockwise, in outline_; false when
  // none is.
  bool outlineOf(std::size_t polygon) {
    outline_.clear();
    for (std::uint32_t point : layer_.polygonPoints(polygon)) {
      if (point >= view_.screen.size()) continue;
      ScreenPoint p = view_.screen[point];
      if (std::isfinite(p.x) && std::isfinite(p.y)) outline_.push_back(p);
    }
    if (outline_.empty()) return false;
    double twiceArea = 0;
    for (std::size_t i = 0; i < outline_.size(); ++i) {
      const ScreenPoint& a = outline_[i];
      const ScreenPoint& b = outline_[(i + 1) % outline_.size()];
      twiceArea += double(a.x) * b.y - double(b.x) * a.y;
    }
    if (twiceArea < 0) std::reverse(outline_.begin(), outline_.end());
    return true;
  }

  // The batches are those of the whole view, whichever band is drawn; of
  // each, only the polygons that reach the band are given to cairo.
  template <typename Finish>
  void inBatches(const std::vector<PathPolygon>& polygons, Finish finish, bool stroke = false) {
    std::size_t inBatch = 0, edges = 0, added = 0;
    const float top = float(band_.y) - kPathReach, bottom = float(bandBottom()) + kPathReach;
    for (const PathPolygon& path : polygons) {
      std::size_t own = layer_.polygonPoints(path.polygon).size();
      if (inBatch > 0 && (inBatch == kBatchPolygons || edges + own > kBatchEdges)) {
        if (added > 0) finish();
        inBatch = 0, edges = 0, added = 0;
      }
      if (path.bottom >= top && path.top <= bottom) {
        stroke ? addStrokeInBand(path.polygon) : addFillInBand(path.polygon);
        ++added;
      }
      ++inBatch, edges += own;
    }
    if (added > 0) finish();
  }

  // One fill per surface, in a grey of its own, under the wireframe.
  void shadeSurfaces() {
    for (std::size_t slot = 0; slot < view_.bySurface.size(); ++slot) {
      setColour(cr_, surfaceGrey(slot));
      inBatches(view_.bySurface[slot], [this] { cairo_fill(cr_); });
    }
  }

  void strokeWires() {
    cairo_set_line_width(cr_, 1.0);
    constexpr double kAlpha[3] = {kFaintAlpha, kHalfAlpha, 1};
    for (int fade = 0; fade < 3; ++fade) {
      setColour(cr_, kWire, kAlpha[fade]);
      inBatches(
          view_.plain[fade], [this] { cairo_stroke(cr_); }, true);
    }
  }

  void paintSelected(const std::vector<PathPolygon>& polygons, bool specks = false) {
    setColour(cr_, kSelection, kSelectionFillAlpha);
    inBatches(polygons, [this] { cairo_fill(cr_); });
    if (specks) {
      view_.selectedSpecks.blendInto(
          pixels(), kSelection, [](float) { return kSelectionFillAlpha; }, band_.y, bandBottom());
      cairo_surface_mark_dirty(surface_);
    }
    setColour(cr_, kSelection);
    cairo_set_line_width(cr_, 1.5);
    inBatches(
        polygons, [this] { cairo_stroke(cr_); }, true);
  }

  // The band as it is before the small selected polygons are drawn.
  void keepUnderSmallSelected() {
    const PixelRows& image = pixels();
    under_.resize(std::size_t(image.width) * image.height);
    for (int y = 0; y < image.height; ++y)
      std::copy_n(&image.at(image.left, image.top + y), image.width,
                  &under_[std::size_t(y) * image.width]);
  }

  // Each pixel that the share gives to unselected polygons back as it was
  // under the small selected ones; each it gives to the selection yellow.
  void settleShare() {
    const PixelRows& image = pixels();
    const SelectionShare& share = *view_.share;
    for (int y = image.top; y < image.top + image.height; ++y)
      for (int x = image.left; x < image.left + image.width; ++x) {
        SelectionShare::Shown shown = share.at(x, y);
        if (shown == SelectionShare::Shown::kAsDrawn) continue;
        std::uint32_t& pixel = image.at(x, y);
        std::uint32_t under = under_[std::size_t(y - image.top) * image.width + (x - image.left)];
        if (shown == SelectionShare::Shown::kUnselected) {
          pixel = under;
        } else if (!isSelectionYellow(rgbOf(pixel))) {
          pixel = under;
          blendPixel(pixel, kSelection, kSelectionFillAlpha);
        }
      }
    cairo_surface_mark_dirty(surface_);
  }

  void drawPoints() {
    PixelRows image = pixels();
    const std::vector<ScreenPoint>& screen = view_.screen;
    if (layer_.pointCount() <= kMostPlainPoints)
      for (std::size_t i = 0; i < layer_.pointCount(); ++i)
        if (!layer_.pointSelected(i)) drawDot(image, band_, screen[i], 1.2, kPoint);
    if (view_.selectedPoints <= kMostDots) {
      for (std::size_t i = 0; i < layer_.pointCount(); ++i)
        if (layer_.pointSelected(i)) {
          drawDot(image, band_, screen[i], 3.6, kPointOutline);
          drawDot(image, band_, screen[i], 2.6, kSelection);
        }
    } else {
      view_.pointCrosses.blendInto(
          image, kSelection, [](float) { return 1.0; }, band_.y, bandBottom());
    }
    cairo_surface_mark_dirty(surface_);
  }

  void markSmallSelected() {
    PixelRows image = pixels();
    for (const ViewportPainting::Prepared::Mark& mark : view_.marks)
      fillSquare(image, band_, mark.centre, kMarkHalfSide, kSelection,
                 mark.alone ? nullptr : view_.share.get());
    cairo_surface_mark_dirty(surface_);
  }

  const ViewportPainting::Prepared& view_;
  const LayerSource& layer_;
  Rect band_;
  PixelRows image_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
  bool banded_;
  std::vector<ScreenPoint> outline_;  // the polygon being added
  std::vector<ScreenPoint> cut_;      // the outline being cut to the band
  std::vector<std::uint8_t> drawn_;   // of its edges, those stroked in the band
  std::vector<std::uint32_t> under_;  // the band under the small selected polygons
};

}  // namespace

ViewportPainting::ViewportPainting(ViewKind kind, const LayerSource& layer, Rect viewport,
                                   Rect drawingArea, const ViewStyle& style)
    : prepared_(std::make_unique<Prepared>(kind, layer, viewport, drawingArea, style)) {}

ViewportPainting::~ViewportPainting() = default;

Rect ViewportPainting::viewport() const { return prepared_->viewport; }

bool ViewportPainting::large() const { return prepared_->pathEdges >= kLargeViewEdges; }

void ViewportPainting::paintRows(cairo_surface_t* surface, int top, int bottom) const {
  PixelRows image = pixelsOf(surface);
  const Rect& viewport = prepared_->viewport;
  const int left = std::max(viewport.x, 0);
  const int right = std::min(viewport.x + viewport.width, image.width);
  const int viewTop = std::max(viewport.y, 0);
  const int viewBottom = std::min(viewport.y + viewport.height, image.height);
  top = std::max(top, viewTop);
  bottom = std::min(bottom, viewBottom);
  if (left >= right || top >= bottom) return;
  PixelRows band{&image.at(left, top), image.stride, right - left, bottom - top, left, top};
  BandPainter(*prepared_, band).run();
}

}  // namespace modhost::view
