// How the loader and the validator write a 32-bit code of the descriptor or
// a tag in their messages: 0x and eight upper-case hex digits.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace modhost {

inline std::string hexCode(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

}  // namespace modhost
