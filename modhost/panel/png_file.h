// Saving and loading framebuffers as 8-bit RGB PNG files.
#pragma once

#include <string>
#include <vector>

#include "panel/framebuffer.h"

namespace modhost {

// Writes the raster to `path` through a temporary file (output/output_file.h),
// never onto one of `inputs`; false with the reason in `error` on failure,
// and then an old file at `path` is as it was.
bool writePng(const std::string& path, const Framebuffer& image, std::string* error,
              const std::vector<std::string>& inputs = {});

// Reads an image file as RGB; false with the reason in `error` on failure.
bool readPng(const std::string& path, Framebuffer* image, std::string* error);

}  // namespace modhost
