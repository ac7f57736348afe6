// The format-specific halves of checkLibraryBytes (library_file_check.h).
#pragma once

#include "loader/library_file_check.h"

namespace modhost::library_formats {

std::uint16_t little16(const std::uint8_t* bytes);
std::uint32_t little32(const std::uint8_t* bytes);
std::uint64_t little64(const std::uint8_t* bytes);

// "a 32-bit ELF library" and the like, for messages.
std::string describeElfMachine(std::uint16_t machine);
std::string describePeMachine(std::uint16_t machine);

std::optional<std::string> checkElf(const LibraryFileBytes& file, const LibraryKind& kind);
std::optional<std::string> checkPe(const LibraryFileBytes& file, const LibraryKind& kind);

}  // namespace modhost::library_formats
