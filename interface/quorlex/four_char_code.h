// Four-character codes, the ids of tag and vertex-map types (as in LWO2),
// and the three that the module asks for.
#pragma once

#include <cstdint>

namespace quorlex {

// Four-character codes (tag types, vertex-map types): the first letter in
// the most significant byte.
constexpr std::uint32_t fourCharCode(const char (&text)[5]) {
  return (std::uint32_t(std::uint8_t(text[0])) << 24) |
         (std::uint32_t(std::uint8_t(text[1])) << 16) |
         (std::uint32_t(std::uint8_t(text[2])) << 8) | std::uint32_t(std::uint8_t(text[3]));
}

inline constexpr std::uint32_t kSurfaceTag = fourCharCode("SURF");
inline constexpr std::uint32_t kPartTag = fourCharCode("PART");
inline constexpr std::uint32_t kSelectionSetMap = fourCharCode("PICK");
static_assert(kSurfaceTag == 0x53555246 && kPartTag == 0x50415254 &&
              kSelectionSetMap == 0x5049434B);

}  // namespace quorlex
