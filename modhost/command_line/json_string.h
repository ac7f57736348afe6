// `text` as a JSON string literal: the one quoting of every JSON report of
// modhost (JsonWriter, and the validator's report). Header-only, so that
// the validator, which the cli links, can use it too.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace modhost {

// Quotes included; control characters and DEL escaped.
inline std::string jsonQuoted(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        quoted += "\\\"";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\r':
        quoted += "\\r";
        break;
      case '\t':
        quoted += "\\t";
        break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", byte);
          quoted += escape;
        } else {
          quoted += c;
        }
    }
  }
  quoted += '"';
  return quoted;
}

}  // namespace modhost
