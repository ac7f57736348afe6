/*
 * Keeps a raster as one packed array of RGB bytes and clips whatever is drawn into it. fillRect()
 * and blendPixel() both write through setPixel(), which drops points outside, while pixel() reads
 * without a check. The array length must stay width * height * 3, which reset() establishes.
 */
#include "panel/framebuffer.h"

#include <algorithm>
#include <cstddef>

namespace modhost {

Framebuffer::Framebuffer(int width, int height, Rgb fill) { reset(width, height, fill); }

void Framebuffer::reset(int width, int height, Rgb fill) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  bytes_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3);
  for (std::size_t i = 0; i < bytes_.size(); i += 3) {
    bytes_[i] = fill.red;
    bytes_[i + 1] = fill.green;
    bytes_[i + 2] = fill.blue;
  }
}

void Framebuffer::setPixel(int x, int y, Rgb colour) {
  if (!contains(x, y)) return;
  // In a raster 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 3 = 69.
  std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                    static_cast<std::size_t>(x)) *
                   3;
  bytes_[at] = colour.red;
  bytes_[at + 1] = colour.green;
  bytes_[at + 2] = colour.blue;
}

void Framebuffer::fillRect(int x, int y, int width, int height, Rgb colour) {
  // Widened so that huge sizes cannot overflow.
  long long left = std::max<long long>(x, 0);
  long long top = std::max<long long>(y, 0);
  // With x = -5 and width 20, columns 0 to 14 are filled. A negative width or height leaves the
  // range empty.
  long long right = std::min<long long>(static_cast<long long>(x) + width, width_);
  long long bottom = std::min<long long>(static_cast<long long>(y) + height, height_);
  for (long long row = top; row < bottom; ++row) {
    for (long long column = left; column < right; ++column) {
      setPixel(static_cast<int>(column), static_cast<int>(row), colour);
    }
  }
}

void Framebuffer::blendPixel(int x, int y, Rgb colour, int coverage) {
  if (!contains(x, y) || coverage <= 0) return;
  coverage = std::min(coverage, 255);
  Rgb under = pixel(x, y);
  auto mix = [coverage](std::uint8_t over, std::uint8_t base) {
    // Adding 127 rounds to the nearest value. Colour 200 over 100 at coverage 128 gives (25600 +
    // 12700 + 127) / 255 = 150.
    return static_cast<std::uint8_t>((over * coverage + base * (255 - coverage) + 127) / 255);
  };
  setPixel(
      x, y,
      {mix(colour.red, under.red), mix(colour.green, under.green), mix(colour.blue, under.blue)});
}

Rgb Framebuffer::pixel(int x, int y) const {
  std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                    static_cast<std::size_t>(x)) *
                   3;
  return {bytes_[at], bytes_[at + 1], bytes_[at + 2]};
}

}  // namespace modhost
