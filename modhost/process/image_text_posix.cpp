#include <link.h>

#include "process/image_text.h"

namespace modhost::process {

namespace {

struct Image {
  std::uintptr_t base = 0;
  bool found = false;
  std::uintptr_t begin[16] = {}, end[16] = {};
  int segments = 0;
};

// The main program is the first object dl_iterate_phdr reports.
const Image& thisImage() {
  static const Image image = [] {
    Image found;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
          auto& image = *static_cast<Image*>(data);
          image.base = info->dlpi_addr;
          image.found = true;
          for (int i = 0; i < info->dlpi_phnum && image.segments < 16; ++i) {
            const auto& header = info->dlpi_phdr[i];
            if (header.p_type != PT_LOAD || (header.p_flags & PF_R) == 0) continue;
            image.begin[image.segments] = info->dlpi_addr + header.p_vaddr;
            image.end[image.segments] = info->dlpi_addr + header.p_vaddr + header.p_filesz;
            ++image.segments;
          }
          return 1;  // the first one only
        },
        &found);
    return found;
  }();
  return image;
}

}  // namespace

std::uintptr_t imageBase() { return thisImage().base; }

std::string imageText(std::uintptr_t offset, std::size_t limit) {
  const Image& image = thisImage();
  const std::uintptr_t address = image.base + offset;
  if (address < image.base) return "";
  for (int i = 0; i < image.segments; ++i) {
    if (address < image.begin[i] || address >= image.end[i]) continue;
    const char* text = reinterpret_cast<const char*>(address);
    std::size_t length = 0;
    std::size_t room = image.end[i] - address;
    while (length < room && length < limit && text[length] != 0) ++length;
    return std::string(text, length);
  }
  return "";
}

}  // namespace modhost::process
