// The About panel's logo: a 100 x 200 RGB picture whose pixel bytes are
// constant module data held in eight fixed-size chunks, drawn into a host
// panel one pixel at a time.
#pragma once

#include <cstdint>

#include "quorlex/panel_records.h"

namespace quorlex {

class LogoImage {
 public:
  // Pixel layout of the only type there is: red, green, blue bytes.
  static constexpr std::int32_t kPixelRGB = 2;

  // A new image, or null when its chunk table cannot be allocated. The
  // module allocates with malloc, so the object is made with create() and
  // released with destroy() rather than new and delete.
  static LogoImage* create();
  static void destroy(LogoImage* image);

  // Draws the picture with its top left pixel at (x, y): one putPixelRGB
  // call per pixel, in row order. Returns true once drawn.
  bool draw(PanelHandle panel, const PanelDrawOps* ops, int x, int y) const;

  // Owned table of the chunks, in stream order; the chunks themselves are
  // module data.
  const std::uint8_t** chunks;
  std::int32_t chunkSize;
  std::int32_t chunkCount;
  std::int32_t width;
  std::int32_t height;
  std::int32_t pixelType;
  std::int32_t bytesPerPixel;

 private:
  explicit LogoImage(const std::uint8_t** table);
  ~LogoImage();
  LogoImage(const LogoImage&) = delete;
  LogoImage& operator=(const LogoImage&) = delete;
};

}  // namespace quorlex
