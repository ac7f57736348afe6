// The stand-in for a build without Cairo (the Windows host): no views.
#include "view/view_drawing.h"

namespace modhost::view {

// Fails on every call, and writes the reason without a null check, so `error` must point to a
// string.
std::unique_ptr<ViewDrawing> ViewDrawing::open(std::string* error) {
  *error = "this build of modhost draws no views (it was built without Cairo)";
  return nullptr;
}

// The definitions from here on let callers link; open() creates no object to call them on.
ViewDrawing::ViewDrawing(std::unique_ptr<FontRenderer> labels,
                         std::unique_ptr<FontRenderer> captions)
    : labels_(std::move(labels)), captions_(std::move(captions)) {}
ViewDrawing::~ViewDrawing() = default;
// An empty picture, whatever size was asked for.
Framebuffer ViewDrawing::fourViews(const LayerSource&, int, int, const ViewStyle&) const {
  return {};
}
Framebuffer ViewDrawing::captionedViews(const LayerSource&, int, int, const ViewCaption&,
                                        const ViewStyle&) const {
  return {};
}
Framebuffer ViewDrawing::beforeAfter(const Framebuffer&, const Framebuffer&,
                                     const BeforeAfterCaption&) const {
  return {};
}

}  // namespace modhost::view
