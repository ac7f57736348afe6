// The size of the data symbol at an address of a loaded library, as its
// symbol table gives it; none when the platform or the library cannot say.
// POSIX (ELF, dladdr1) in symbol_size_posix.cpp.
#pragma once

#include <cstddef>
#include <optional>

namespace modhost::validate {

std::optional<std::size_t> symbolSize(const void* address);

}  // namespace modhost::validate
