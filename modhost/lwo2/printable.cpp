/*
 * Builds message text by escaping control bytes and passing on the rest, bytes from 0x80 up
 * included, so UTF-8 names stay readable.
 */
#include "lwo2/printable.h"

namespace modhost::lwo2 {

std::string printableBytes(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(bytes.size());
  for (char c : bytes) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      // A newline, 0x0A, becomes the four characters \x0A.
      text += "\\x";
      text += kHex[byte >> 4];
      text += kHex[byte & 0xF];
    } else {
      text += c;
    }
  }
  return text;
}

std::string printableId(FourCC id) { return printableBytes(fourCCText(id)); }

std::string quotedName(std::string_view name) { return "\"" + printableBytes(name) + "\""; }

}  // namespace modhost::lwo2
