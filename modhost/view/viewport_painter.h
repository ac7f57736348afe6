// Draws one view of a layer into its viewport of a cairo image: the
// wireframe in greys, the selected polygons filled and outlined in yellow,
// the selected points as yellow dots. Polygons smaller than a pixel or two
// are drawn as density instead of lines, and selected ones always show.
#pragma once

#include <cairo.h>

#include "view/layer_source.h"
#include "view/view_projection.h"
#include "view/view_style.h"

namespace modhost::view {

// Polygons whose projection spans less than this, in pixels, are drawn as
// density.
inline constexpr float kDensityExtent = 2.0f;
// The opacity of density is 1 - exp(-gain * ink), where ink is the length of
// the sub-pixel edges in a pixel, up to the cap: a fine mesh shows as a tone
// that darkens where it is denser, never as a solid block.
inline constexpr double kDensityGain = 0.3;
inline constexpr double kDensityMaxAlpha = 0.85;
// Unselected points are drawn up to this many; beyond it they would only
// darken the wireframe.
inline constexpr std::size_t kMostPlainPoints = 20000;
// Selected points are dots up to this many, and small crosses beyond it.
inline constexpr std::size_t kMostDots = 20000;

// `viewport` is the whole view; the layer is framed inside `drawingArea`.
void paintViewport(cairo_surface_t* surface, ViewKind kind, const LayerSource& layer, Rect viewport,
                   Rect drawingArea, const ViewStyle& style = {});

}  // namespace modhost::view
