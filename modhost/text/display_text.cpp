#include "text/display_text.h"

#include <cstdint>
#include <cstdio>

namespace modhost {

namespace {

enum class Escape {
  kControls,  // control characters only
  kQuoted,    // and the quote and the backslash
  kCode,      // and those, and every byte outside printable ASCII
};

// The one escaping of what is shown: `text` with each byte that `what`
// escapes as \xNN (or \" and \\).
std::string escaped(std::string_view text, Escape what) {
  std::string shown;
  shown.reserve(text.size() + 2);
  for (char c : text) {
    auto byte = std::uint8_t(c);
    if ((c == '\\' && what != Escape::kControls) || (c == '"' && what != Escape::kControls)) {
      shown += '\\';
      shown += c;
    } else if (byte < 0x20 || byte == 0x7F || (byte >= 0x80 && what == Escape::kCode)) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      shown += escape;
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    auto lead = std::uint8_t(bytes[i]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07;
    } else {
      return false;
    }
    if (bytes.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      auto next = std::uint8_t(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF))
      return false;
    i += length;
  }
  return true;
}

std::string displayUtf8(std::string_view bytes) {
  if (isValidUtf8(bytes)) return std::string(bytes);
  std::string text;
  text.reserve(bytes.size() * 2);
  for (char c : bytes) {
    auto byte = std::uint8_t(c);
    if (byte < 0x80) {
      text += c;
    } else {
      text += char(0xC0 | (byte >> 6));
      text += char(0x80 | (byte & 0x3F));
    }
  }
  return text;
}

std::string quotedForDisplay(std::string_view bytes) {
  return "\"" + escaped(displayUtf8(bytes), Escape::kQuoted) + "\"";
}

std::string lineForDisplay(std::string_view bytes) {
  return escaped(displayUtf8(bytes), Escape::kControls);
}

std::string codeForDisplay(std::string_view bytes) { return escaped(bytes, Escape::kCode); }

std::size_t displayColumns(std::string_view shown) {
  std::size_t columns = 0;
  for (char c : shown) columns += (std::uint8_t(c) & 0xC0) != 0x80;
  return columns;
}

std::string quotedForColumns(std::string_view bytes, std::size_t columns) {
  std::string quoted = quotedForDisplay(bytes);
  if (displayColumns(quoted) <= columns) return quoted;
  // The head between the quotes, whole characters and escapes, in what the
  // quotes and the mark leave.
  const std::size_t frame = 2 + displayColumns(kCutMark);
  const std::size_t room = columns > frame ? columns - frame : 0;
  std::size_t end = 1, used = 0;
  while (end + 1 < quoted.size()) {
    std::size_t length = 1;
    if (quoted[end] == '\\')
      length = quoted[end + 1] == 'x' ? 4 : 2;
    else
      while (end + length + 1 < quoted.size() &&
             (std::uint8_t(quoted[end + length]) & 0xC0) == 0x80)
        ++length;
    std::size_t width = quoted[end] == '\\' ? length : 1;
    if (used + width > room) break;
    used += width;
    end += length;
  }
  quoted.resize(end);
  quoted += '"';
  quoted += kCutMark;
  return quoted;
}

}  // namespace modhost
