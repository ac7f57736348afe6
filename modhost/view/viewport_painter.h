// Draws one view of a layer into its viewport of a cairo image: the
// wireframe in greys, the selected polygons filled and outlined in yellow,
// the selected points as yellow dots. Polygons smaller than a pixel or two
// are drawn as density instead of lines. Where small selected and unselected
// polygons share pixels, each pixel shows the share selected there
// (SelectionShare); a small selected one is also marked by a yellow square
// on its own pixels, or over its neighbours when it is the only one near, so
// that it shows at any size.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <memory>

#include "view/layer_source.h"
#include "view/view_projection.h"
#include "view/view_style.h"

namespace modhost::view {

// Polygons whose projection spans less than this, in pixels, are drawn as
// density.
inline constexpr float kDensityExtent = 2.0f;
// The wireframe fades with the polygons' size: edges of polygons up to
// kFaintExtent pixels across are drawn at kFaintAlpha, up to kFullExtent at
// kHalfAlpha, larger ones solid. Below kDensityExtent the opacity follows
// the length of edges in the pixel (the ink): kFaintAlpha for the ink of one
// polygon of about the limit's size, darkening by kDensityStep each time the
// ink doubles, up to kDensityMaxAlpha. A fine mesh is a tone, darker where it
// is denser, and never a solid block.
inline constexpr float kFaintExtent = 4.0f;
inline constexpr float kFullExtent = 8.0f;
inline constexpr double kFaintAlpha = 0.35;
inline constexpr double kHalfAlpha = 0.7;
inline constexpr double kDensityStep = 0.12;
inline constexpr double kDensityMaxAlpha = 0.8;
// Selected polygons smaller than kMarkExtent pixels get a solid yellow
// square, 2 * kMarkHalfSide + 1 pixels a side, where the share leaves the
// pixels to the selection (everywhere, when alone); polygons smaller than
// that take part in the share.
inline constexpr float kMarkExtent = 8.0f;
inline constexpr int kMarkHalfSide = 2;
// Unselected points are drawn up to this many; beyond it they would only
// darken the wireframe.
inline constexpr std::size_t kMostPlainPoints = 20000;
// Selected points are dots up to this many, and small crosses beyond it.
inline constexpr std::size_t kMostDots = 20000;
// A view of more edges drawn as paths is large (ViewportPainting::large).
inline constexpr std::size_t kLargeViewEdges = std::size_t(1) << 19;

// One view of a layer: the points projected and the polygons sorted once,
// then painted in bands of rows. `viewport` is the whole view; the layer is
// framed inside `drawingArea`.
class ViewportPainting {
 public:
  ViewportPainting(ViewKind kind, const LayerSource& layer, Rect viewport, Rect drawingArea,
                   const ViewStyle& style = {});
  ~ViewportPainting();
  ViewportPainting(const ViewportPainting&) = delete;
  ViewportPainting& operator=(const ViewportPainting&) = delete;

  Rect viewport() const;
  // Whether the view draws more than kLargeViewEdges edges as paths: then
  // with cairo's fast anti-aliasing (a 4 x 4 grid of samples a pixel, not
  // 256 x 15), about twice as fast where so many edges cross the pixels
  // that the finer grid shows no better.
  bool large() const;
  // Paints the viewport's part of the image rows from `top` up to `bottom`
  // into `surface`, whose pixels it writes directly: flush the surface before
  // and mark it dirty after (cairo_surface_flush, cairo_surface_mark_dirty).
  // Bands that do not overlap may be painted at once, from several threads.
  // Cairo's anti-aliasing of an edge cut at a band's side differs from that
  // of the whole edge by a level or so: the picture is that of the whole
  // view only when painted as one band.
  void paintRows(cairo_surface_t* surface, int top, int bottom) const;

  struct Prepared;

 private:
  std::unique_ptr<Prepared> prepared_;
};

}  // namespace modhost::view
