// The platform-independent part of ModuleLibrary: ownership of the handle.
// Opening, symbols and closing are in module_library_posix.cpp and
// module_library_win32.cpp.
#include "loader/module_library.h"

#include <utility>

namespace modhost {

ModuleLibrary::~ModuleLibrary() { close(); }

ModuleLibrary::ModuleLibrary(ModuleLibrary&& other) noexcept { *this = std::move(other); }

ModuleLibrary& ModuleLibrary::operator=(ModuleLibrary&& other) noexcept {
  if (this != &other) {
    close();
    handle_ = std::exchange(other.handle_, nullptr);
    error_ = std::move(other.error_);
    imageStart_ = other.imageStart_;
    imageEnd_ = other.imageEnd_;
  }
  return *this;
}

}  // namespace modhost
