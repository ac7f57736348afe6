// An RGB raster with clipped drawing, the off-screen surface of one panel.
#pragma once

#include <cstdint>
#include <vector>

namespace modhost {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

class Framebuffer {
 public:
  Framebuffer() = default;
  Framebuffer(int width, int height, Rgb fill);

  // Resizes to width x height (negative sizes count as 0) and fills it.
  void reset(int width, int height, Rgb fill);

  int width() const { return width_; }
  int height() const { return height_; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Pixels outside the raster are ignored.
  void setPixel(int x, int y, Rgb colour);
  void fillRect(int x, int y, int width, int height, Rgb colour);
  // Mixes `colour` into the pixel by coverage 0 (none) to 255 (all).
  void blendPixel(int x, int y, Rgb colour, int coverage);

  // The pixel at (x, y), which must be inside the raster.
  Rgb pixel(int x, int y) const;
  // Rows top to bottom, three bytes a pixel.
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace modhost
