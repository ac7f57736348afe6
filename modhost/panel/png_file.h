// Saving and loading framebuffers as 8-bit RGB PNG files.
#pragma once

#include <string>

#include "panel/framebuffer.h"

namespace modhost {

// Writes the raster to `path`; false with the reason in `error` on failure.
bool writePng(const std::string& path, const Framebuffer& image, std::string* error);

// Reads an image file as RGB; false with the reason in `error` on failure.
bool readPng(const std::string& path, Framebuffer* image, std::string* error);

}  // namespace modhost
