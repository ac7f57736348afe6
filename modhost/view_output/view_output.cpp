#include "view_output/view_output.h"

#include "command_line/cli_error.h"
#include "panel/png_file.h"

namespace modhost::cli {

std::unique_ptr<view::ViewDrawing> openViewDrawing(const std::string& option) {
  std::string error;
  std::unique_ptr<view::ViewDrawing> drawing = view::ViewDrawing::open(&error);
  if (!drawing) throw usageError(option + ": " + error);
  return drawing;
}

void writeViewPng(const Framebuffer& image, const std::string& path, const std::string& option,
                  const std::vector<std::string>& inputs) {
  std::string error;
  if (!writePng(path, image, &error, inputs)) throw usageError(option + " " + path + ": " + error);
}

}  // namespace modhost::cli
