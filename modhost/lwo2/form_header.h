// Recognises the IFF FORM header of an object file and says what the file
// is when it is not LWO2.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace modhost::lwo2 {

struct FormHeader {
  std::string format;                // "LWO2", "LWOB", "LWLO", "LWO3", "FORM xxxx", "not IFF", ...
  std::optional<std::string> error;  // set when the file cannot be read as LWO2
  std::optional<std::string> warning;  // a FORM length that disagrees with the file size
  std::size_t chunksEnd = 0;           // where the chunks end: the FORM's end clipped to the file
};

inline constexpr std::size_t kFormHeaderSize = 12;

FormHeader readFormHeader(std::span<const std::uint8_t> bytes);

}  // namespace modhost::lwo2
