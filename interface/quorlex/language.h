// What lets every header of the interface be read as C11 and as C++20 alike.
//
// Each declaration is written once, in the common subset of the two
// languages, with these macros where they differ:
// - QUORLEX_BEGIN / QUORLEX_END: namespace quorlex in C++; nothing in C,
//   where every name of the interface is at file scope.
// - QUORLEX_CONSTANT(Type, name, value): an integer constant, of `Type` in
//   C++ (inline constexpr) and an enumeration constant (an int) in C, so
//   that it may size an array or label a case in either. Every value fits
//   an int, which a C compiler checks.
// - QUORLEX_TEXT(name, text): a constant string; an array of static
//   storage in C, so that it may initialise a static table.
// - QUORLEX_CONSTANT_TABLE(Type, name): a constant array of `Type`.
// - enum QUORLEX_ENUM(Name, Type): an enumeration of the fixed underlying
//   type `Type` in C++; C11 cannot state one (its enumerations are int-sized).
// - QUORLEX_STATIC_ASSERT: static_assert or _Static_assert.
// - QUORLEX_WORD_ALIGNED: alignas(void*) or _Alignas(void*).
// The helpers that C cannot express (constexpr functions taking a record)
// are declared for C++ only, under __cplusplus.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#include <cstddef>
#include <cstdint>

#define QUORLEX_BEGIN namespace quorlex {
#define QUORLEX_END }
#define QUORLEX_CONSTANT(Type, name, value) inline constexpr Type name = value
#define QUORLEX_TEXT(name, text) inline constexpr const char* name = text
#define QUORLEX_CONSTANT_TABLE(Type, name) inline constexpr Type const name[]
#define QUORLEX_ENUM(Name, Type) \
  Name:                          \
  Type
#define QUORLEX_STATIC_ASSERT(condition, message) static_assert(condition, message)
#define QUORLEX_WORD_ALIGNED alignas(void*)
#else
#define QUORLEX_BEGIN
#define QUORLEX_END
#define QUORLEX_CONSTANT(Type, name, value) enum { name = value }
#define QUORLEX_TEXT(name, text) static const char name[] = text
#define QUORLEX_CONSTANT_TABLE(Type, name) static Type const name[]
#define QUORLEX_ENUM(Name, Type) Name
#define QUORLEX_STATIC_ASSERT(condition, message) _Static_assert(condition, message)
#define QUORLEX_WORD_ALIGNED _Alignas(void*)
#endif
