// PNG files in a build without libpng: neither saved nor read.
#include "panel/panel_features.h"
#include "panel/png_file.h"

namespace modhost {

bool writePng(const std::string&, const Framebuffer&, std::string* error,
              const std::vector<std::string>&) {
  *error = kNoPngMessage;
  return false;
}

bool readPng(const std::string&, Framebuffer*, std::string* error) {
  *error = kNoPngMessage;
  return false;
}

}  // namespace modhost
