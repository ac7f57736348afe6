// Word positions of the interface's records, and the compile-time checks of them.
//
// Every record that crosses the boundary between a host and the module is a
// plain struct whose members sit at fixed word positions: word n starts at
// byte n * sizeof(void*). A 32-bit integer that occupies a word is declared
// with HOST_WORD_ALIGNED so that it starts on its own word, whatever the
// pointer size. Words that a record does not name are declared as
// HostWord members: they belong to the host and the module never reads them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorlex {

// One word the module never reads. A host fills these with traps.
using HostWord = void*;

inline constexpr std::size_t kWordSize = sizeof(void*);

constexpr std::size_t wordOffset(std::size_t word) { return word * kWordSize; }

}  // namespace quorlex

// Starts a 32-bit member on a word boundary.
#define HOST_WORD_ALIGNED alignas(void*)

// Compile-time check that `member` of `Record` is word `word`.
#define CHECK_HOST_WORD(Record, member, word)                            \
  static_assert(offsetof(Record, member) == ::quorlex::wordOffset(word), \
                #Record "::" #member " must be word " #word)

// Compile-time check that `Record` is exactly `words` words long.
#define CHECK_HOST_RECORD_WORDS(Record, words)                  \
  static_assert(sizeof(Record) == ::quorlex::wordOffset(words), \
                #Record " must be " #words " words long")
