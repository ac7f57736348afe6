// Paths are UTF-8 strings inside modhost; a std::filesystem::path made from
// one, and the other way, on every platform (on Windows a path made from a
// plain string would take it in the ANSI code page, and its c_str() is the
// wide name that the W functions take).
#pragma once

#include <filesystem>
#include <string>

namespace modhost {

inline std::filesystem::path pathFromUtf8(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string utf8FromPath(const std::filesystem::path& path) {
  std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

#ifdef _WIN32
// For the W functions that take no path: a command line, say.
inline std::wstring wideFromUtf8(const std::string& text) { return pathFromUtf8(text).native(); }
#endif

}  // namespace modhost
