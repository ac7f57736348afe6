// How much of each pixel of a viewport polygons too small to draw cover:
// amounts splatted at sub-pixel positions (shared by the four nearest
// pixels), then mixed into an image as a colour whose opacity grows with
// the amount.
#pragma once

#include <cstdint>
#include <vector>

#include "panel/framebuffer.h"
#include "view/view_projection.h"

namespace modhost::view {

// A cairo RGB24 image's pixels (0x00RRGGBB words), for direct writes: the
// rectangle of a larger image at (left, top), addressed in its coordinates.
struct PixelRows {
  std::uint32_t* data = nullptr;
  int stride = 0;  // in words
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  std::uint32_t& at(int x, int y) const {
    return data[std::size_t(y - top) * stride + std::size_t(x - left)];
  }
};

// Mixes `colour` into the pixel by `alpha` (0 to 1).
void blendPixel(std::uint32_t& pixel, Rgb colour, double alpha);

class CoverageLayer {
 public:
  explicit CoverageLayer(Rect area);

  bool empty() const { return empty_; }
  // Adds `amount` at the image position (x, y); the pixel whose centre is
  // (x, y) gets all of it.
  void splat(float x, float y, float amount);
  // Mixes `colour` into `image` where anything was splatted, at the opacity
  // (0 to 1) that `opacity` gives for the amount there, in the image's rows
  // from `top` up to `bottom` only.
  void blendInto(const PixelRows& image, Rgb colour, double (*opacity)(float amount), int top,
                 int bottom) const;

 private:
  Rect area_;
  std::vector<float> amount_;
  bool empty_ = true;
};

}  // namespace modhost::view
