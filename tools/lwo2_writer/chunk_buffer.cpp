#include "lwo2_writer/chunk_buffer.h"

#include <bit>
#include <stdexcept>

namespace modhost::lwo2 {

void ChunkBuffer::u2(std::uint16_t value) {
  u1(std::uint8_t(value >> 8));
  u1(std::uint8_t(value));
}

void ChunkBuffer::u4(std::uint32_t value) {
  u2(std::uint16_t(value >> 16));
  u2(std::uint16_t(value));
}

void ChunkBuffer::f4(float value) { u4(std::bit_cast<std::uint32_t>(value)); }

void ChunkBuffer::s0(const std::string& text) {
  std::size_t count = 0;
  for (char c : text) {
    if (c == '\0') break;  // a name cannot hold NUL in the file
    u1(std::uint8_t(c));
    ++count;
  }
  u1(0);
  if ((count + 1) % 2 != 0) u1(0);
}

void ChunkBuffer::vx(std::uint32_t index) {
  if (index < 0xFF00) {
    u2(std::uint16_t(index));
  } else {
    if (index > 0x00FFFFFFu) throw std::length_error("an LWO2 index has at most 24 bits");
    u4(0xFF000000u | (index & 0x00FFFFFFu));
  }
}

void ChunkBuffer::append(const ChunkBuffer& other) {
  bytes_.insert(bytes_.end(), other.bytes_.begin(), other.bytes_.end());
}

void ChunkBuffer::chunk(FourCC code, const ChunkBuffer& body) {
  id(code);
  u4(std::uint32_t(body.size()));
  append(body);
  if (body.size() % 2 != 0) u1(0);
}

void ChunkBuffer::subChunk(FourCC code, const ChunkBuffer& body) {
  if (body.size() > 0xFFFF) throw std::length_error("an LWO2 sub-chunk holds at most 65535 bytes");
  id(code);
  u2(std::uint16_t(body.size()));
  append(body);
  if (body.size() % 2 != 0) u1(0);
}

}  // namespace modhost::lwo2
