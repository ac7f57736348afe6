#include "about/logo_image.h"

#include <cstdlib>
#include <new>

#include "about/logo_pixels.h"

namespace quorlex {

LogoImage* LogoImage::create() {
  auto* table =
      static_cast<const std::uint8_t**>(std::malloc(kLogoChunkCount * sizeof(const std::uint8_t*)));
  if (table == nullptr) return nullptr;
  void* storage = std::malloc(sizeof(LogoImage));
  if (storage == nullptr) {
    std::free(table);
    return nullptr;
  }
  return new (storage) LogoImage(table);
}

void LogoImage::destroy(LogoImage* image) {
  if (image == nullptr) return;
  image->~LogoImage();
  std::free(image);
}

LogoImage::LogoImage(const std::uint8_t** table)
    : chunks(table),
      chunkSize(kLogoChunkSize),
      chunkCount(kLogoChunkCount),
      width(100),
      height(200),
      pixelType(kPixelRGB),
      bytesPerPixel(3) {
  chunks[0] = logoChunk1;
  chunks[1] = logoChunk2;
  chunks[2] = logoChunk3;
  chunks[3] = logoChunk4;
  chunks[4] = logoChunk5;
  chunks[5] = logoChunk6;
  chunks[6] = logoChunk7;
  chunks[7] = logoChunk8;
}

LogoImage::~LogoImage() { std::free(chunks); }

bool LogoImage::draw(PanelHandle panel, const PanelDrawOps* ops, int x, int y) const {
  // One cursor for the whole picture: it runs on across rows and across
  // chunk boundaries, also in the middle of a pixel. The last chunk is
  // shorter, but the stream ends with its last byte, before the offset
  // could reach chunkSize.
  int chunk = 0;
  int offset = 0;
  auto next = [&]() -> int {
    int byte = chunks[chunk][offset];
    if (++offset == chunkSize) {
      offset = 0;
      ++chunk;
    }
    return byte;
  };
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      int red = next();
      int green = next();
      int blue = next();
      ops->putPixelRGB(panel, red, green, blue, x + column, y + row);
    }
  }
  return true;
}

}  // namespace quorlex
