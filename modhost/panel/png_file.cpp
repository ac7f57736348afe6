#include "panel/png_file.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "output/output_file.h"

namespace modhost {

// libpng's simplified interface reports errors through the image record, so
// no longjmp crosses this code.
bool writePng(const std::string& path, const Framebuffer& image, std::string* error,
              const std::vector<std::string>& inputs) {
  if (image.width() == 0 || image.height() == 0) {
    *error = "nothing to save: the panel was never drawn";
    return false;
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width());
  png.height = static_cast<png_uint_32>(image.height());
  png.format = PNG_FORMAT_RGB;
  OutputFile file;
  if (!file.open(path, inputs, error)) {
    *error = "cannot write " + path + ": " + *error;
    return false;
  }
  // Encoded in memory and written by the OutputFile, so that a failed write
  // says the system's reason ("No space left on device"), not libpng's
  // "Write Error". The OutputFile removes its temporary on every failure.
  std::vector<png_byte> encoded;
  png_alloc_size_t size = 0;
  if (png_image_write_to_memory(&png, nullptr, &size, 0, image.bytes().data(), 0, nullptr) != 0) {
    encoded.resize(size);
    if (png_image_write_to_memory(&png, encoded.data(), &size, 0, image.bytes().data(), 0,
                                  nullptr) == 0)
      size = 0;
  }
  if (size == 0) {
    *error = "cannot write " + path + ": " + png.message;
    png_image_free(&png);
    return false;
  }
  return file.write(encoded.data(), size, error) && file.commit(error);
}

bool readPng(const std::string& path, Framebuffer* image, std::string* error) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
    *error = "cannot read " + path + ": " + png.message;
    return false;
  }
  png.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr) == 0) {
    *error = "cannot read " + path + ": " + png.message;
    png_image_free(&png);
    return false;
  }
  int width = static_cast<int>(png.width);
  int height = static_cast<int>(png.height);
  image->reset(width, height, {});
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const png_byte* p = &bytes[(static_cast<std::size_t>(y) * png.width + x) * 3];
      image->setPixel(x, y, {p[0], p[1], p[2]});
    }
  }
  return true;
}

}  // namespace modhost
