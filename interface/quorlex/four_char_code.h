// Four-character codes, the ids of tag and vertex-map types (as in LWO2),
// and the three that the module asks for.
#pragma once

#include "quorlex/language.h"

// Four-character codes (tag types, vertex-map types): the first letter in
// the most significant byte. A constant expression in C and C++.
#define QUORLEX_FOUR_CHAR_CODE(a, b, c, d)                           \
  (((uint32_t)(uint8_t)(a) << 24) | ((uint32_t)(uint8_t)(b) << 16) | \
   ((uint32_t)(uint8_t)(c) << 8) | (uint32_t)(uint8_t)(d))

QUORLEX_BEGIN

QUORLEX_CONSTANT(uint32_t, kSurfaceTag, QUORLEX_FOUR_CHAR_CODE('S', 'U', 'R', 'F'));
QUORLEX_CONSTANT(uint32_t, kPartTag, QUORLEX_FOUR_CHAR_CODE('P', 'A', 'R', 'T'));
QUORLEX_CONSTANT(uint32_t, kSelectionSetMap, QUORLEX_FOUR_CHAR_CODE('P', 'I', 'C', 'K'));
QUORLEX_STATIC_ASSERT(kSurfaceTag == 0x53555246 && kPartTag == 0x50415254 &&
                          kSelectionSetMap == 0x5049434B,
                      "four-character codes put the first letter in the high byte");

QUORLEX_END

#ifdef __cplusplus
namespace quorlex {

// The code of a four-letter text, as fourCharCode("SURF").
constexpr std::uint32_t fourCharCode(const char (&text)[5]) {
  return QUORLEX_FOUR_CHAR_CODE(text[0], text[1], text[2], text[3]);
}

}  // namespace quorlex
#endif
