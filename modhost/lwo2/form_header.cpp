#include "lwo2/form_header.h"

#include <string_view>

#include "text/display_text.h"

namespace modhost::lwo2 {
namespace {

// The caller must make sure that four bytes exist at `at`. Each byte is widened before its shift,
// as a byte of 0x80 or more shifted by 24 would not fit a signed int.
std::uint32_t bigEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return (std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16) |
         (std::uint32_t(bytes[at + 2]) << 8) | std::uint32_t(bytes[at + 3]);
}

// The view points into the caller's bytes and copies nothing.
std::string_view textAt(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t count) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()) + at, count);
}

// The bytes of "PK" followed by 3 and 4 give "50 4B 03 04".
std::string hexBytes(std::span<const std::uint8_t> bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (std::uint8_t byte : bytes) {
    if (!text.empty()) text += ' ';
    text += kHex[byte >> 4];
    text += kHex[byte & 0xF];
  }
  return text;
}

FormHeader notLwo2(std::string format, std::string error) {
  FormHeader header;
  header.format = std::move(format);
  header.error = std::move(error);
  return header;
}

// What an IFF FORM of a type other than LWO2 holds.
FormHeader otherFormType(std::string_view type) {
  if (type == "LWOB")
    return notLwo2("LWOB", "a pre-6.0 LightWave object (FORM LWOB), not LWO2; save it as LWO2");
  if (type == "LWLO")
    return notLwo2("LWLO",
                   "a pre-6.0 layered LightWave object (FORM LWLO), not LWO2; save it as LWO2");
  if (type == "LWO3")
    return notLwo2("LWO3",
                   "a LightWave 2015 or later object (FORM LWO3), not LWO2; save it as LWO2");
  return notLwo2("FORM " + codeForDisplay(type),
                 "an IFF FORM of type \"" + codeForDisplay(type) + "\", not an LWO2 object");
}

}  // namespace

FormHeader readFormHeader(std::span<const std::uint8_t> bytes) {
  if (bytes.empty())
    return notLwo2("empty", "the file is empty; an LWO2 object starts with \"FORM\"");
  // A file shorter than four bytes matches no magic below, and its message shows just the bytes it
  // has.
  std::size_t shown = bytes.size() < 4 ? bytes.size() : 4;
  std::string_view magic = textAt(bytes, 0, shown);
  if (magic == "LIST" || magic == "CAT ")
    return notLwo2("IFF " + std::string(magic),
                   "an IFF " + std::string(magic) + " container, not an LWO2 object (FORM LWO2)");
  if (magic != "FORM")
    return notLwo2("not IFF", "not an IFF file: it starts with bytes " +
                                  hexBytes(bytes.first(shown)) + ", not \"FORM\"");
  // The type and the length are read without further checks, so the whole header must be present
  // from here on.
  if (bytes.size() < kFormHeaderSize)
    return notLwo2("IFF", "truncated IFF header: the file has " + std::to_string(bytes.size()) +
                              " bytes, a FORM header needs 12");

  FormHeader header = [&] {
    std::string_view type = textAt(bytes, 8, 4);
    if (type != "LWO2") return otherFormType(type);
    FormHeader lwo2;
    lwo2.format = "LWO2";
    return lwo2;
  }();
  if (header.error) return header;

  std::uint64_t formLength = bigEndian32(bytes, 4);
  // The length counts the four bytes of the type, so 4 is the least possible: a FORM without
  // chunks.
  if (formLength < 4) {
    header.error = "FORM length " + std::to_string(formLength) + " is too short to hold its type";
    return header;
  }
  // The length starts counting after the 8 bytes of "FORM" and the length itself. A length of 100
  // ends at 108: a 120-byte file has 12 bytes ignored, a 90-byte file is read to 90. In 64 bits
  // the sum cannot wrap.
  std::uint64_t formEnd = 8 + formLength;
  if (formEnd > bytes.size()) {
    header.warning = "FORM length " + std::to_string(formLength) + " runs past the end of the " +
                     std::to_string(bytes.size()) + "-byte file; reading to the end of the file";
    header.chunksEnd = bytes.size();
  } else {
    if (formEnd < bytes.size())
      header.warning =
          std::to_string(bytes.size() - formEnd) + " bytes after the end of the FORM are ignored";
    header.chunksEnd = std::size_t(formEnd);
  }
  return header;
}

}  // namespace modhost::lwo2
