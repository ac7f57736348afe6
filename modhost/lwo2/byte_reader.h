// Big-endian reads bounded by one chunk. A read that does not fit in the
// bytes left fails and leaves the position where it was.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "object/object.h"

namespace modhost::lwo2 {

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t position() const { return position_; }
  std::size_t left() const { return bytes_.size() - position_; }
  bool atEnd() const { return position_ == bytes_.size(); }

  bool skip(std::size_t count) {
    if (count > left()) return false;
    position_ += count;
    return true;
  }

  bool u2(std::uint16_t& value) {
    if (left() < 2) return false;
    value = std::uint16_t((unsigned(bytes_[position_]) << 8) | bytes_[position_ + 1]);
    position_ += 2;
    return true;
  }

  bool u4(std::uint32_t& value) {
    if (left() < 4) return false;
    value = (std::uint32_t(bytes_[position_]) << 24) |
            (std::uint32_t(bytes_[position_ + 1]) << 16) |
            (std::uint32_t(bytes_[position_ + 2]) << 8) | std::uint32_t(bytes_[position_ + 3]);
    position_ += 4;
    return true;
  }

  bool id4(FourCC& value) { return u4(value); }

  bool f4(float& value) {
    std::uint32_t raw = 0;
    if (!u4(raw)) return false;
    value = std::bit_cast<float>(raw);
    return true;
  }

  // A VX index: two bytes, or four when the first byte is 0xFF (low 24 bits).
  bool vx(std::uint32_t& value) {
    if (left() < 1) return false;
    if (bytes_[position_] != 0xFF) {
      std::uint16_t shortIndex = 0;
      if (!u2(shortIndex)) return false;
      value = shortIndex;
      return true;
    }
    std::uint32_t longIndex = 0;
    if (!u4(longIndex)) return false;
    value = longIndex & 0x00FFFFFFu;
    return true;
  }

  // An S0 string: bytes up to a NUL, then a pad NUL when the count with the
  // NUL is odd. A missing pad at the very end of the chunk is accepted.
  bool s0(std::string_view& text) {
    if (atEnd()) return false;  // memchr must not see a null pointer
    const std::uint8_t* start = bytes_.data() + position_;
    const void* nul = std::memchr(start, 0, left());
    if (nul == nullptr) return false;
    std::size_t length = std::size_t(static_cast<const std::uint8_t*>(nul) - start);
    text = std::string_view(reinterpret_cast<const char*>(start), length);
    std::size_t used = length + 1;
    position_ += used;
    if (used % 2 != 0 && !atEnd()) ++position_;
    return true;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

}  // namespace modhost::lwo2
