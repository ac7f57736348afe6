#include "view_output/view_output.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "command_line/cli_error.h"
#include "panel/png_file.h"

namespace modhost::cli {

namespace {

// Drawing views makes and frees rasters and Cairo's paths of several MiB
// again and again; by default glibc maps each large block afresh and gives
// the heap's top back after each free, so every one is faulted in anew.
// Kept instead, a freed block serves the next (the pictures are the same).
void keepFreedMemoryForReuse() {
#if defined(__GLIBC__)
  static const bool kept = [] {
    constexpr int kMiB = 1 << 20;
    // 32 MiB is glibc's largest mapping threshold on 64-bit (16 MiB on 32-bit).
    mallopt(M_MMAP_THRESHOLD, sizeof(void*) >= 8 ? 32 * kMiB : 16 * kMiB);
    mallopt(M_TRIM_THRESHOLD, 256 * kMiB);
    mallopt(M_TOP_PAD, 16 * kMiB);
    return true;
  }();
  (void)kept;
#endif
}

}  // namespace

std::unique_ptr<view::ViewDrawing> openViewDrawing(const std::string& option) {
  keepFreedMemoryForReuse();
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
