// Pictures of a layer's selection: the four views of Modeler's layout in a
// 2 x 2 grid, each labelled, and a before/after pair of them side by side
// under a caption.
#pragma once

#include <memory>
#include <string>

#include "panel/font_renderer.h"
#include "panel/framebuffer.h"
#include "view/layer_source.h"
#include "view/view_style.h"

namespace modhost::view {

inline constexpr int kDefaultViewWidth = 1600;
inline constexpr int kDefaultViewHeight = 1200;
inline constexpr int kMinViewSide = 200;
inline constexpr int kMaxViewSide = 4096;

struct BeforeAfterCaption {
  std::string title;   // across the top: what ran on what
  std::string before;  // above the left picture
  std::string after;   // above the right one
};

// What a picture of `modhost view` says above its views.
struct ViewCaption {
  std::string title;   // the object and layer
  std::string detail;  // what is selected
};

class ViewDrawing {
 public:
  // Null with the reason in `error` when the fonts cannot be opened (or the
  // build draws no views).
  static std::unique_ptr<ViewDrawing> open(std::string* error);
  ~ViewDrawing();
  ViewDrawing(const ViewDrawing&) = delete;
  ViewDrawing& operator=(const ViewDrawing&) = delete;

  // The four views at width x height (each within kMinViewSide to
  // kMaxViewSide).
  Framebuffer fourViews(const LayerSource& layer, int width, int height,
                        const ViewStyle& style = {}) const;
  // The four views under a caption, width x height in all (each side
  // within kMinViewSide to kMaxViewSide); the views sit as
  // captionedViewLayout says.
  Framebuffer captionedViews(const LayerSource& layer, int width, int height,
                             const ViewCaption& caption, const ViewStyle& style = {}) const;
  // Two pictures of one size side by side, under the caption.
  Framebuffer beforeAfter(const Framebuffer& before, const Framebuffer& after,
                          const BeforeAfterCaption& caption) const;

 private:
  ViewDrawing(std::unique_ptr<FontRenderer> labels, std::unique_ptr<FontRenderer> captions);
  Framebuffer drawViews(const LayerSource& layer, int width, int height,
                        const ViewStyle& style) const;

  std::unique_ptr<FontRenderer> labels_;
  std::unique_ptr<FontRenderer> captions_;
};

}  // namespace modhost::view
