// Drawing a layer's views for `modhost view` and `modhost run --view`, and
// writing them as PNG; every failure is a usage error naming the option.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "panel/framebuffer.h"
#include "view/view_drawing.h"

namespace modhost::cli {

// The drawing, or a usage error for `option` when this build or machine
// cannot draw views.
std::unique_ptr<view::ViewDrawing> openViewDrawing(const std::string& option);

// Writes `image` to `path` through the output guard, which checks it again
// (output/output_file.h); a usage error for `option` when it cannot.
void writeViewPng(const Framebuffer& image, const std::string& path, const std::string& option,
                  const std::vector<std::string>& inputs);

}  // namespace modhost::cli
