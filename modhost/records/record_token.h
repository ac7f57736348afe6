// Handles that the host gives out for the records of one activation (an
// edit's state, a menu, a panel): opaque words that name the activation
// that handed them out and the record's number within it. A module that
// keeps one past its activation is found out whenever it uses it, even
// when the host that handed it out is gone; no handle is ever a pointer
// the host would follow.
#pragma once

#include <cstdint>

namespace modhost {

enum class TokenKind : std::uintptr_t { kEdit = 3, kMenu = 7, kPanel = 11 };

struct RecordToken {
  // Bits of the record's number; the activation takes the rest. With 4-byte
  // words the activation number wraps after 2^18, which only weakens the
  // detection of records kept across so many activations.
  static constexpr unsigned kNumberBits = 10;
  static constexpr unsigned kKindBits = 4;

  static void* make(TokenKind kind, std::uint64_t activation, std::uint64_t number) {
    std::uintptr_t numberPart = std::uintptr_t(number) & ((std::uintptr_t(1) << kNumberBits) - 1);
    std::uintptr_t value = ((std::uintptr_t(activation) << kNumberBits | numberPart) << kKindBits) |
                           std::uintptr_t(kind);
    return reinterpret_cast<void*>(value);
  }

  // The activation and number of a token of `kind`, or false.
  static bool read(const void* token, TokenKind kind, std::uint64_t& activation,
                   std::uint64_t& number) {
    auto value = reinterpret_cast<std::uintptr_t>(token);
    if ((value & ((std::uintptr_t(1) << kKindBits) - 1)) != std::uintptr_t(kind)) return false;
    value >>= kKindBits;
    number = value & ((std::uintptr_t(1) << kNumberBits) - 1);
    activation = value >> kNumberBits;
    return activation != 0;
  }
};

}  // namespace modhost
