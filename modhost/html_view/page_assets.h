// The files the page carries, embedded in modhost by the build: three.js and
// its orbit controls (Debian's libjs-three) with the package's copyright
// file, and the page's own script and style sheet (page/). Each is NAME
// and NAME_SIZE, made by cmake/EmbedFile.cmake.
#pragma once

#include <cstddef>
#include <string_view>

namespace modhost::html {

extern const unsigned char kThreeScript[];
extern const std::size_t kThreeScript_SIZE;
extern const unsigned char kOrbitControlsScript[];
extern const std::size_t kOrbitControlsScript_SIZE;
extern const unsigned char kThreeCopyright[];
extern const std::size_t kThreeCopyright_SIZE;
extern const unsigned char kPageScript[];
extern const std::size_t kPageScript_SIZE;
extern const unsigned char kPageStyle[];
extern const std::size_t kPageStyle_SIZE;

inline std::string_view asset(const unsigned char* bytes, std::size_t size) {
  return {reinterpret_cast<const char*>(bytes), size};
}

}  // namespace modhost::html
