// ELF shared objects: the identification, the file header, the program
// headers and the bytes of each segment the loader maps.
#include <vector>

#include "loader/library_formats.h"

namespace modhost::library_formats {

namespace {

constexpr std::uint16_t kSharedObject = 3;  // ET_DYN
constexpr std::uint32_t kLoadSegment = 1;   // PT_LOAD
constexpr std::uint32_t kDynamicSegment = 2;

// The sizes in bytes that the file's class prescribes; the header's own entry sizes must agree
// with them before a table is walked.
struct ElfLayout {
  std::size_t headerSize, programHeaderSize, sectionHeaderSize;
};

// The end of a message about a range outside the file; `end` is the offset just past the last
// byte.
std::string bytesPast(std::uint64_t start, std::uint64_t end, std::uint64_t size) {
  return ": bytes " + std::to_string(start) + " to " + std::to_string(end) + ", but the file has " +
         std::to_string(size) + " bytes (is it truncated?)";
}

}  // namespace

std::string describeElfMachine(std::uint16_t machine) {
  switch (machine) {
    case 3:
      return "x86 (i386)";
    case 40:
      return "ARM";
    case 62:
      return "x86-64";
    case 183:
      return "AArch64";
    case 243:
      return "RISC-V";
    default:
      return "machine " + std::to_string(machine);
  }
}

// Returns the first mismatch found, or nothing. The order matters: the class selects the field
// offsets, the byte order makes the little-endian readers valid, and the table's entry size and
// range are checked before its entries are read.
std::optional<std::string> checkElf(const LibraryFileBytes& file, const LibraryKind& kind) {
  std::uint8_t ident[16];
  if (!file.read(0, ident, sizeof ident))
    return "an ELF file cut short in its identification (" + std::to_string(file.size()) +
           " bytes)";
  // Byte 4 is the class: 1 for 32-bit, 2 for 64-bit. Other values are turned away on the next
  // line, before is64 is used.
  const bool is64 = ident[4] == 2;
  if (ident[4] != 1 && ident[4] != 2)
    return "an ELF file of unknown class " + std::to_string(ident[4]);
  const char* bits = kind.is64 ? "64" : "32";
  if (is64 != kind.is64)
    return std::string("a ") + (is64 ? "64" : "32") + "-bit ELF library; this modhost is " + bits +
           "-bit and loads " + bits + "-bit modules only";
  if (ident[5] != 1) return "a big-endian ELF library; this modhost loads little-endian modules";
  const ElfLayout layout = is64 ? ElfLayout{64, 56, 64} : ElfLayout{52, 32, 40};
  std::vector<std::uint8_t> header(layout.headerSize);
  if (!file.read(0, header.data(), header.size()))
    return "an ELF file cut short in its header (" + std::to_string(file.size()) + " bytes, " +
           std::to_string(layout.headerSize) + " needed)";
  const std::uint8_t* h = header.data();
  if (little16(h + 16) != kSharedObject)
    return "an ELF " + std::string(little16(h + 16) == 2 ? "executable" : "file") +
           ", not a shared library; build the module as a shared library (-shared)";
  const std::uint16_t machine = little16(h + 18);
  // A kind with machine 0 accepts a library for any machine.
  if (kind.machine != 0 && machine != kind.machine)
    return "an ELF library for " + describeElfMachine(machine) + "; this modhost runs on " +
           describeElfMachine(kind.machine);
  // The offsets differ by class because the entry address and the two table offsets take 8 bytes
  // each in a 64-bit header and 4 in a 32-bit one.
  const std::uint64_t programOffset = is64 ? little64(h + 32) : little32(h + 28);
  const std::uint64_t sectionOffset = is64 ? little64(h + 40) : little32(h + 32);
  // Four 16-bit fields follow one another from here: in a 64-bit file the program headers' entry
  // size at 54 and count at 56, then the same pair for the section headers at 58 and 60.
  const std::size_t at = is64 ? 54 : 42;  // e_phentsize
  const std::uint16_t programEntry = little16(h + at), programCount = little16(h + at + 2);
  const std::uint16_t sectionEntry = little16(h + at + 4), sectionCount = little16(h + at + 6);
  if (programCount == 0) return std::string("an ELF library without program headers");
  if (programEntry != layout.programHeaderSize)
    return "ELF program headers of " + std::to_string(programEntry) + " bytes, expected " +
           std::to_string(layout.programHeaderSize);
  const std::uint64_t size = file.size();
  // Nine entries of 56 bytes at offset 64 end at 568. The offset is also compared alone, since an
  // offset near the top of the 64-bit range could wrap the sum to a small number.
  const std::uint64_t programEnd = programOffset + std::uint64_t(programCount) * programEntry;
  if (programOffset > size || programEnd > size)
    return "the ELF program headers" + bytesPast(programOffset, programEnd, size);
  // A shared library may come without section headers, so a count of 0 is accepted. Otherwise only
  // the table's entry size and range are checked, not its contents.
  if (sectionCount != 0) {
    if (sectionEntry != layout.sectionHeaderSize)
      return "ELF section headers of " + std::to_string(sectionEntry) + " bytes, expected " +
             std::to_string(layout.sectionHeaderSize);
    const std::uint64_t sectionEnd = sectionOffset + std::uint64_t(sectionCount) * sectionEntry;
    if (sectionOffset > size || sectionEnd > size)
      return "the ELF section headers" + bytesPast(sectionOffset, sectionEnd, size);
  }
  // The entry size has been checked by now, so the table takes at most 65,535 times 56 bytes,
  // under 4 MB.
  std::vector<std::uint8_t> table(std::size_t(programCount) * programEntry);
  if (!file.read(programOffset, table.data(), table.size()))
    return std::string("the ELF program headers cannot be read");
  for (std::size_t i = 0; i < programCount; ++i) {
    const std::uint8_t* p = table.data() + i * programEntry;
    const std::uint32_t type = little32(p);
    // Only the segments to be mapped and the dynamic section's segment are checked; other types
    // are passed over.
    if (type != kLoadSegment && type != kDynamicSegment) continue;
    // The fields are 8 bytes wide in a 64-bit entry and 4 in a 32-bit one, hence two sets of
    // offsets.
    const std::uint64_t offset = is64 ? little64(p + 8) : little32(p + 4);
    const std::uint64_t fileSize = is64 ? little64(p + 32) : little32(p + 16);
    const std::uint64_t memorySize = is64 ? little64(p + 40) : little32(p + 20);
    const std::string name =
        "ELF segment " + std::to_string(i) + (type == kLoadSegment ? " (LOAD)" : " (DYNAMIC)");
    // Subtracting from the size avoids a sum that could wrap, and is sound because the offset is
    // tested first. In a file of 1000 bytes, a segment at 900 may hold 100 bytes; one of 200 is
    // reported as bytes 900 to 1100.
    if (offset > size || fileSize > size - offset)
      return "the " + name + bytesPast(offset, offset + fileSize, size);
    // The reverse is normal: memory beyond the file's bytes is zero-filled, as for .bss.
    if (fileSize > memorySize)
      return "the " + name + " holds more bytes in the file than in memory";
  }
  return std::nullopt;
}

}  // namespace modhost::library_formats
