#include "cli/view_output.h"

#include <charconv>
#include <filesystem>

#include "cli/cli_error.h"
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
    // std::from_chars skips no spaces and takes no plus sign, and `stop` must reach the end. So
    // "1600x1200x2" fails: the first x splits it, and the second side, "1200x2", stops at its own
    // x.
    auto [stop, error] = std::from_chars(begin, end, *value);
    if (begin == end || error != std::errc() || stop != end || *value < view::kMinViewSide ||
        *value > view::kMaxViewSide)
      throw fail();
  };
  side(0, cross, &size.width);
  side(cross + 1, text.size(), &size.height);
  return size;
}

void checkViewPath(const std::string& path, const std::string& option,
                   const std::vector<std::string>& inputs) {
  namespace fs = std::filesystem;
  auto refuse = [&](const std::string& why) {
    return usageError(option + " " + path + ": " + why);
  };
  std::error_code error;
  fs::path target(path);
  if (path.empty()) throw usageError(option + " needs a file name");
  fs::file_status status = fs::status(target, error);
  if (fs::exists(status)) {
    if (!fs::is_regular_file(status))
      throw refuse("is not a regular file; give the name of a PNG file to write");
    for (const std::string& input : inputs)
      if (fs::equivalent(target, input, error))
        throw refuse("is " + input + ", which this command reads; give another file");
  }
  fs::path directory = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  if (!fs::is_directory(directory, error))
    throw refuse("the directory " + directory.string() +
                 " does not exist; give a file in a directory that exists and is writable");
}

void writeViewPng(const Framebuffer& image, const std::string& path, const std::string& option,
                  const std::vector<std::string>& inputs) {
  checkViewPath(path, option, inputs);
  std::string error;
  if (!writePng(path, image, &error))
    throw usageError(option + " " + path + ": " + error +
                     "; give a file in a directory that exists and is writable");
}

}  // namespace modhost::cli
