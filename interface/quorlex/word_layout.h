// Word positions of the interface's records, and the compile-time checks of them.
//
// Every record that crosses the boundary between a host and the module is a
// plain struct whose members sit at fixed word positions: word n starts at
// byte n * sizeof(void*). A 32-bit integer that the host declares as a C
// `long` is declared with HOST_LONG_ALIGNED: where `long` is as wide as a
// pointer (32-bit builds, 64-bit Linux) it starts on its own word. Words that
// a record does not name are declared as HostWord members: they belong to
// the host and the module never reads them.
//
// 64-bit Windows keeps `long` at 4 bytes while pointers grow to 8, so there
// the records follow C's own rules for that ABI: a 32-bit member is aligned
// as a 4-byte integer, two of them share a word, and the members after them
// move. Each record whose layout differs there checks its byte offsets for
// that target (QUORLEX_LONG_IS_WORD is 0) beside its word positions.
//
// The checks are the same in C and C++ (language.h).
#pragma once

#include "quorlex/language.h"

QUORLEX_BEGIN

// One word the module never reads. A host fills these with traps.
typedef void* HostWord;

QUORLEX_END

// The byte at which word `word` of a record starts.
#define QUORLEX_WORD_OFFSET(word) ((size_t)(word) * sizeof(void*))

#ifdef __cplusplus
namespace quorlex {

inline constexpr std::size_t kWordSize = sizeof(void*);

constexpr std::size_t wordOffset(std::size_t word) { return QUORLEX_WORD_OFFSET(word); }

}  // namespace quorlex
#endif

#if defined(_WIN64)
#define QUORLEX_LONG_IS_WORD 0
// A host's `long`: a 4-byte integer, aligned as such.
#define HOST_LONG_ALIGNED
#else
#define QUORLEX_LONG_IS_WORD 1
// A host's `long`: starts on a word boundary and fills the word.
#define HOST_LONG_ALIGNED QUORLEX_WORD_ALIGNED
#endif

// Compile-time check that `member` of `Record` is word `word`.
#define CHECK_HOST_WORD(Record, member, word)                                  \
  QUORLEX_STATIC_ASSERT(offsetof(Record, member) == QUORLEX_WORD_OFFSET(word), \
                        #Record "::" #member " must be word " #word)

// Compile-time check that `Record` is exactly `words` words long.
#define CHECK_HOST_RECORD_WORDS(Record, words)                        \
  QUORLEX_STATIC_ASSERT(sizeof(Record) == QUORLEX_WORD_OFFSET(words), \
                        #Record " must be " #words " words long")

// Compile-time check that `member` of `Record` starts at byte `offset`.
#define CHECK_HOST_OFFSET(Record, member, offset)             \
  QUORLEX_STATIC_ASSERT(offsetof(Record, member) == (offset), \
                        #Record "::" #member " must start at byte " #offset)

// Compile-time check that `Record` is exactly `bytes` bytes long.
#define CHECK_HOST_RECORD_BYTES(Record, bytes) \
  QUORLEX_STATIC_ASSERT(sizeof(Record) == (bytes), #Record " must be " #bytes " bytes long")
