#include "view_output/view_output.h"

#include <charconv>

#include "command_line/cli_error.h"
#include "panel/png_file.h"

namespace modhost::cli {

std::unique_ptr<view::ViewDrawing> openViewDrawing(const std::string& option) {
  std::string error;
  std::unique_ptr<view::ViewDrawing> drawing = view::ViewDrawing::open(&error);
  if (!drawing) throw usageError(option + ": " + error);
  return drawing;
}

ViewSize parseViewSize(const std::string& text) {
  auto fail = [&text]() {
    return usageError("--size \"" + text + "\" is not a size; give WIDTHxHEIGHT in pixels, " +
                      "each from " + std::to_string(view::kMinViewSide) + " to " +
                      std::to_string(view::kMaxViewSide) + ", such as 1600x1200");
  };
  std::size_t cross = text.find('x');
  if (cross == std::string::npos) throw fail();
  ViewSize size;
  auto side = [&](std::size_t from, std::size_t to, int* value) {
    const char* begin = text.data() + from;
    const char* end = text.data() + to;
    auto [stop, error] = std::from_chars(begin, end, *value);
    if (begin == end || error != std::errc() || stop != end || *value < view::kMinViewSide ||
        *value > view::kMaxViewSide)
      throw fail();
  };
  side(0, cross, &size.width);
  side(cross + 1, text.size(), &size.height);
  return size;
}

void writeViewPng(const Framebuffer& image, const std::string& path, const std::string& option,
                  const std::vector<std::string>& inputs) {
  std::string error;
  if (!writePng(path, image, &error, inputs)) throw usageError(option + " " + path + ": " + error);
}

}  // namespace modhost::cli
