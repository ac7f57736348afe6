// Windows DLLs (PE): the DOS stub's pointer, the COFF header, the optional
// header's magic and the raw data of every section.
#include <vector>

#include "loader/library_formats.h"

namespace modhost::library_formats {

namespace {

constexpr std::uint16_t kDllFlag = 0x2000;  // IMAGE_FILE_DLL
constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::uint16_t kPe32PlusMagic = 0x20B;
constexpr std::size_t kCoffHeaderSize = 24;  // "PE\0\0" and the file header
constexpr std::size_t kSectionHeaderSize = 40;

}  // namespace

std::string describePeMachine(std::uint16_t machine) {
  switch (machine) {
    case 0x14C:
      return "x86 (i386)";
    case 0x8664:
      return "x86-64";
    case 0xAA64:
      return "ARM64";
    case 0x1C4:
      return "ARM";
    default:
      // The number is shown in decimal, so 0x200 reads "machine 512".
      return "machine " + std::to_string(machine);
  }
}

// Walks the headers from the front of the file and returns the first problem, or nothing when all
// fits. A field is used only after the read that holds it succeeded.
std::optional<std::string> checkPe(const LibraryFileBytes& file, const LibraryKind& kind) {
  const std::uint64_t size = file.size();
  std::uint8_t dos[64];
  if (!file.read(0, dos, sizeof dos))
    return "a DOS/PE file cut short in its first header (" + std::to_string(size) + " bytes)";
  // The pointer fills the last four bytes of the 64-byte DOS header, 0x3C to 0x3F.
  const std::uint32_t peOffset = little32(dos + 0x3C);
  std::uint8_t coff[kCoffHeaderSize];
  if (!file.read(peOffset, coff, sizeof coff))
    return "the PE header offset " + std::to_string(peOffset) + " lies past the end of the " +
           std::to_string(size) + "-byte file";
  if (coff[0] != 'P' || coff[1] != 'E' || coff[2] != 0 || coff[3] != 0)
    return std::string("an MZ file without a PE header: not a Windows DLL");
  // These offsets count from the signature, so they are four higher than within the file header
  // itself: the flags, at 18 there, are at 22 here.
  const std::uint16_t machine = little16(coff + 4);
  const std::uint16_t sectionCount = little16(coff + 6);
  const std::uint16_t optionalSize = little16(coff + 20);
  const std::uint16_t flags = little16(coff + 22);
  // Comes before the word-size and machine tests, so a program is called a program even when it is
  // also built for another machine.
  if ((flags & kDllFlag) == 0)
    return std::string("a Windows program, not a DLL; build the module as a DLL");
  std::uint8_t magic[2];
  // With a declared size below 2, the two bytes read here would not belong to the optional header.
  // The offset is widened first so that one near 4 GiB cannot wrap.
  if (optionalSize < 2 || !file.read(std::uint64_t(peOffset) + kCoffHeaderSize, magic, 2))
    return std::string("a PE file without its optional header");
  const std::uint16_t kindMagic = little16(magic);
  if (kindMagic != kPe32Magic && kindMagic != kPe32PlusMagic)
    return "a PE optional header of unknown kind " + std::to_string(kindMagic);
  const bool is64 = kindMagic == kPe32PlusMagic;
  const char* bits = kind.is64 ? "64" : "32";
  if (is64 != kind.is64)
    return std::string("a ") + (is64 ? "64" : "32") + "-bit Windows DLL; this modhost is " + bits +
           "-bit and loads " + bits + "-bit modules only";
  // A kind.machine of 0 means that no particular machine is demanded.
  if (kind.machine != 0 && machine != kind.machine)
    return "a Windows DLL for " + describePeMachine(machine) + "; this modhost runs on " +
           describePeMachine(kind.machine);
  // With the PE header at 128, an optional header of 240 bytes and 3 sections, the table runs from
  // 128 + 24 + 240 = 392 to 392 + 120 = 512.
  const std::uint64_t tableOffset = std::uint64_t(peOffset) + kCoffHeaderSize + optionalSize;
  const std::uint64_t tableEnd = tableOffset + std::uint64_t(sectionCount) * kSectionHeaderSize;
  if (tableEnd > size)
    return "the PE section table: bytes " + std::to_string(tableOffset) + " to " +
           std::to_string(tableEnd) + ", but the file has " + std::to_string(size) +
           " bytes (is it truncated?)";
  // Allocated after the bound check, so the table is never larger than the file.
  std::vector<std::uint8_t> table(std::size_t(sectionCount) * kSectionHeaderSize);
  if (!table.empty() && !file.read(tableOffset, table.data(), table.size()))
    return std::string("the PE section table cannot be read");
  for (std::size_t i = 0; i < sectionCount; ++i) {
    const std::uint8_t* section = table.data() + i * kSectionHeaderSize;
    const std::uint64_t rawSize = little32(section + 16), rawOffset = little32(section + 20);
    // A section without raw data takes no room in the file, so its offset is ignored. The sum is
    // 64-bit: 0xFFFFFF00 + 0x200 would wrap to 0x100 in 32 bits and pass.
    if (rawSize != 0 && rawOffset + rawSize > size) {
      std::string name(reinterpret_cast<const char*>(section), 8);
      // A name of full length has no NUL and keeps all 8 bytes; a shorter one is cut at its first
      // NUL.
      name.resize(name.find('\0') == std::string::npos ? 8 : name.find('\0'));
      // Bytes above 0x7F become '?' whether char is signed or not: they are either negative or
      // greater than 0x7E.
      for (char& c : name)
        if (c < 0x20 || c > 0x7E) c = '?';
      return "the PE section " + std::to_string(i) + " \"" + name + "\": bytes " +
             std::to_string(rawOffset) + " to " + std::to_string(rawOffset + rawSize) +
             ", but the file has " + std::to_string(size) + " bytes (is it truncated?)";
    }
  }
  return std::nullopt;
}

}  // namespace modhost::library_formats
