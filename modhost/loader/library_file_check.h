// Checks a module file before the platform's loader maps it: the format,
// class and machine this host loads, and every header, segment and section
// the loader would read inside the file. A truncated or damaged library
// otherwise ends the host inside the loader (SIGBUS on a mapping past the
// end of the file).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace modhost {

struct LibraryKind {
  bool pe = false;            // a Windows DLL (PE); else an ELF shared object
  bool is64 = false;          // ELFCLASS64 / PE32+
  std::uint16_t machine = 0;  // e_machine or the COFF machine; 0: any

  // What this build of modhost loads.
  static LibraryKind host();
};

// Reads a file through positioned reads of its headers only.
class LibraryFileBytes {
 public:
  virtual ~LibraryFileBytes() = default;
  virtual std::uint64_t size() const = 0;
  // Fills `out` with `count` bytes at `offset`; false when they are not all
  // in the file.
  virtual bool read(std::uint64_t offset, void* out, std::size_t count) const = 0;
};

// What is wrong with the file for a host that loads `kind`, or nothing.
std::optional<std::string> checkLibraryBytes(const LibraryFileBytes& file, const LibraryKind& kind);

// "PATH: no such module file; give the path of ..." when no regular file
// is at the path (a UTF-8 name), else nothing.
std::optional<std::string> missingModuleFile(const std::string& path);

// The same for a file on disk; also an error when it cannot be read.
std::optional<std::string> checkLibraryFile(const std::string& path,
                                            const LibraryKind& kind = LibraryKind::host());

}  // namespace modhost
