/*
 * Gathers coverage as float amounts per pixel and paints it onto an image afterwards. splat adds
 * to the amounts; blendInto turns their sums into opacities and mixes one colour in through
 * blendPixel, leaving the layer unchanged.
 */
#include "view/coverage_layer.h"

#include <algorithm>
#include <cmath>

namespace modhost::view {

// `alpha` must lie in 0 to 1, or a channel could spill into its neighbour. Half of 200 over 100
// gives 150. The top byte of the pixel becomes 0.
void blendPixel(std::uint32_t& pixel, Rgb colour, double alpha) {
  auto mix = [alpha](std::uint32_t under, std::uint8_t over) {
    return std::uint32_t(std::lround(under + (over - double(under)) * alpha));
  };
  std::uint32_t red = mix((pixel >> 16) & 0xFF, colour.red);
  std::uint32_t green = mix((pixel >> 8) & 0xFF, colour.green);
  std::uint32_t blue = mix(pixel & 0xFF, colour.blue);
  pixel = (red << 16) | (green << 8) | blue;
}

// A negative width or height gives a layer without pixels.
CoverageLayer::CoverageLayer(Rect area)
    : area_(area), amount_(std::size_t(std::max(area.width, 0)) * std::max(area.height, 0)) {}

void CoverageLayer::splat(float x, float y, float amount) {
  // Pixel centres lie at .5, so 3.25 from the left edge becomes 2.75: column 2 gets a quarter and
  // column 3 three quarters.
  float fx = x - area_.x - 0.5f, fy = y - area_.y - 0.5f;
  if (!(fx > -1 && fy > -1 && fx < area_.width && fy < area_.height)) return;  // also NaN
  int left = int(std::floor(fx)), top = int(std::floor(fy));
  float right = fx - left, bottom = fy - top;
  auto add = [&](int px, int py, float share) {
    // A point near the edge loses the part that falls outside.
    if (px < 0 || py < 0 || px >= area_.width || py >= area_.height) return;
    amount_[std::size_t(py) * area_.width + px] += amount * share;
  };
  add(left, top, (1 - right) * (1 - bottom));
  add(left + 1, top, right * (1 - bottom));
  add(left, top + 1, (1 - right) * bottom);
  add(left + 1, top + 1, right * bottom);
  empty_ = false;
}

void CoverageLayer::blendInto(const PixelRows& image, Rgb colour, double (*opacity)(float amount),
                              int top, int bottom) const {
  if (empty_) return;
  // `top` and `bottom` are image rows, bottom excluded, turned here into rows of the layer.
  for (int y = std::max(0, top - area_.y); y < std::min(area_.height, bottom - area_.y); ++y) {
    int iy = area_.y + y;
    if (iy < image.top || iy >= image.top + image.height) continue;
    const float* row = &amount_[std::size_t(y) * area_.width];
    for (int x = 0; x < area_.width; ++x) {
      if (row[x] <= 0) continue;
      int ix = area_.x + x;
      if (ix < image.left || ix >= image.left + image.width) continue;
      blendPixel(image.at(ix, iy), colour, opacity(row[x]));
    }
  }
}

}  // namespace modhost::view
