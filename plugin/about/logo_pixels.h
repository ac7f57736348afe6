// The logo's pixel stream as constant module data: 100 x 200 RGB pixels,
// rows top to bottom, 3 bytes a pixel, cut into chunks of 8192 bytes in
// stream order. The chunks are generated at build time from logo.ppm by
// cmake/EmbedLogo.cmake; scripts/draw_logo.py draws logo.ppm.
#pragma once

#include <cstdint>

namespace quorlex {

inline constexpr int kLogoChunkSize = 8192;
inline constexpr int kLogoChunkCount = 8;
inline constexpr int kLogoStreamBytes = 100 * 200 * 3;
inline constexpr int kLogoLastChunkBytes =
    kLogoStreamBytes - (kLogoChunkCount - 1) * kLogoChunkSize;

extern const std::uint8_t logoChunk1[kLogoChunkSize];
extern const std::uint8_t logoChunk2[kLogoChunkSize];
extern const std::uint8_t logoChunk3[kLogoChunkSize];
extern const std::uint8_t logoChunk4[kLogoChunkSize];
extern const std::uint8_t logoChunk5[kLogoChunkSize];
extern const std::uint8_t logoChunk6[kLogoChunkSize];
extern const std::uint8_t logoChunk7[kLogoChunkSize];
extern const std::uint8_t logoChunk8[kLogoLastChunkBytes];

}  // namespace quorlex
