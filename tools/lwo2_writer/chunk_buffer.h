// Big-endian output for IFF chunks and their LWO2 data types.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "object/object.h"

namespace modhost::lwo2 {

class ChunkBuffer {
 public:
  void u1(std::uint8_t value) { bytes_.push_back(value); }
  void u2(std::uint16_t value);
  void u4(std::uint32_t value);
  void f4(float value);
  void id(FourCC code) { u4(code); }
  // A NUL-terminated string padded to an even length.
  void s0(const std::string& text);
  // A vertex or polygon index: 2 bytes below 0xFF00, else 4 with 0xFF first.
  void vx(std::uint32_t index);
  void append(const ChunkBuffer& other);
  // `body` as a chunk: ID, U4 length, body, and a pad byte if it is odd.
  void chunk(FourCC code, const ChunkBuffer& body);
  // `body` as a sub-chunk, with a U2 length.
  void subChunk(FourCC code, const ChunkBuffer& body);

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::size_t size() const { return bytes_.size(); }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace modhost::lwo2
