// The version resource of the Windows module and of modhost.exe, read back
// from the files the way Windows reads it for their properties: the
// resource directory of .rsrc down to RT_VERSION, then the VS_VERSIONINFO
// blocks, their fixed version words and their strings.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include "pe_tables.h"

namespace quorlex::test {
namespace {

constexpr std::uint32_t kVersionType = 16;  // RT_VERSION
constexpr std::uint32_t kFixedInfoSignature = 0xFEEF04BD;

// The 16-bit counterpart of wordAt, for block headers, directory counts and UTF-16 units.
std::uint16_t halfAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  if (offset + 2 > bytes.size()) throw std::runtime_error("read past the end of the file");
  return std::uint16_t(bytes[offset] | bytes[offset + 1] << 8);
}

// Version 1.2.3 is held as fileVersionMs 0x00010002 and fileVersionLs 0x00030000.
struct VersionInfo {
  std::uint32_t fileVersionMs = 0, fileVersionLs = 0;
  std::map<std::string, std::string> strings;  // StringFileInfo's, ASCII
};

// Walks the tree of version blocks by recursion and fills `info` on the way. Both arguments are
// kept as references and must outlive the reader. Start it with depth 0 and an empty parent at the
// root block.
class VersionReader {
 public:
  VersionReader(const std::vector<std::uint8_t>& bytes, VersionInfo& info)
      : bytes_(bytes), info_(info) {}

  // One block at `offset`; returns its end (rounded up to 4 bytes).
  std::size_t block(std::size_t offset, int depth, const std::string& parent) {
    // A block opens with three 16-bit words, its length, its value's length and its type (1 for
    // text), then a zero-terminated UTF-16 key at offset 6.
    std::size_t length = halfAt(bytes_, offset);
    std::size_t valueLength = halfAt(bytes_, offset + 2);
    bool text = halfAt(bytes_, offset + 4) == 1;
    std::size_t at = offset + 6;
    std::string key = utf16(at);
    at = align(at);
    // The length of 16 makes sure that the two version words, at 8 and 12, belong to the value.
    if (depth == 0 && valueLength >= 16 && wordAt(bytes_, at) == kFixedInfoSignature) {
      info_.fileVersionMs = wordAt(bytes_, at + 8);
      info_.fileVersionLs = wordAt(bytes_, at + 12);
    }
    if (text && parent == "table") {
      // A copy, because utf16 moves the offset it is given and `at` must still mark the value's
      // start below.
      std::size_t valueAt = at;
      info_.strings[key] = utf16(valueAt);
    }
    // A text value's length counts UTF-16 units, a binary one's counts bytes: "1.0" with its
    // terminator is 4 units, so 8 bytes.
    at = align(at + (text ? valueLength * 2 : valueLength));
    // What the children see as their parent: the key at depth 1, "table" for the language tables
    // under StringFileInfo, else nothing. So only strings at depth 3 below StringFileInfo are
    // stored, and VarFileInfo's contents are passed over.
    std::string kind = depth == 1 ? key : parent == "StringFileInfo" ? "table" : "";
    while (at < offset + length) at = block(at, depth + 1, kind);
    return align(offset + length);
  }

 private:
  // Rounds up to a multiple of 4: 38 becomes 40, and 40 stays.
  static std::size_t align(std::size_t offset) { return (offset + 3) & ~std::size_t(3); }
  // Leaves `at` just past the terminator. Units from 0x80 up become '?'.
  std::string utf16(std::size_t& at) {
    std::string text;
    for (std::uint16_t c; (c = halfAt(bytes_, at)) != 0; at += 2) text += c < 0x80 ? char(c) : '?';
    at += 2;
    return text;
  }

  const std::vector<std::uint8_t>& bytes_;
  VersionInfo& info_;
};

VersionInfo readVersionInfo(const std::string& file) {
  PeTables tables = readPeTables(QUORLEX_MINGW_OBJDUMP, file);
  std::vector<std::uint8_t> bytes = readFileBytes(file);
  const PeSection* rsrc = nullptr;
  for (const PeSection& section : tables.sections)
    if (section.name == ".rsrc") rsrc = &section;
  if (rsrc == nullptr) throw std::runtime_error(file + " has no .rsrc section");
  // Type, name and language directories: the first entry of each below
  // RT_VERSION leads to the data entry.
  auto entries = [&](std::size_t directory) {
    // Directory offsets count from the start of .rsrc. A directory has a 16-byte header, with its
    // counts of named and numbered entries at 12 and 14, then entries of 8 bytes: an id and an
    // offset.
    std::size_t at = rsrc->fileOffset + directory;
    std::size_t count = halfAt(bytes, at + 12) + halfAt(bytes, at + 14);
    return std::make_pair(at + 16, count);
  };
  std::uint32_t next = 0;
  bool found = false;
  auto [first, count] = entries(0);
  for (std::size_t i = 0; i < count; ++i)
    if (wordAt(bytes, first + 8 * i) == kVersionType) {
      next = wordAt(bytes, first + 8 * i + 4);
      found = true;
    }
  if (!found) throw std::runtime_error(file + " has no version resource");
  for (int level = 0; level < 2; ++level) {
    // The top bit marks an offset that leads to another directory, and the other 31 bits are the
    // offset itself. After the name and language levels `next` points to the data entry.
    if ((next & 0x80000000u) == 0) throw std::runtime_error("a resource directory ends early");
    next = wordAt(bytes, entries(next & 0x7FFFFFFFu).first + 4);
  }
  // Unlike the offsets before it, the data entry's first word is an RVA, so it is turned into a
  // file offset through the section: 0x5058 in a section at RVA 0x5000 and file offset 0x2600 is
  // 0x2658.
  std::uint32_t dataRva = wordAt(bytes, rsrc->fileOffset + next);
  VersionInfo info;
  VersionReader(bytes, info).block(dataRva - rsrc->rva + rsrc->fileOffset, 0, "");
  return info;
}

TEST(VersionResource, ModuleAndHostCarryNameVersionAndDescription) {
  struct Case {
    const char* file;
    const char* name;
    const char* describes;
  };
  const std::string bits = std::to_string(QUORLEX_WINDOWS_BITS) + "-bit";
  const Case cases[] = {
      {QUORLEX_WIN32_MODULE, "pluginServer.p", "LightWave Modeler"},
      {QUORLEX_WIN32_MODHOST, "modhost.exe", "headless Modeler host"},
  };
  for (const Case& c : cases) {
    VersionInfo info = readVersionInfo(c.file);
    EXPECT_EQ(info.fileVersionMs,
              std::uint32_t(QUORLEX_VERSION_MAJOR << 16 | QUORLEX_VERSION_MINOR))
        << c.name;
    EXPECT_EQ(info.fileVersionLs, std::uint32_t(QUORLEX_VERSION_PATCH << 16)) << c.name;
    // A string that the resource lacks reads as empty through operator[], so it fails the
    // comparison instead of throwing.
    EXPECT_EQ(info.strings["FileVersion"], QUORLEX_VERSION) << c.name;
    EXPECT_EQ(info.strings["ProductVersion"], QUORLEX_VERSION) << c.name;
    EXPECT_EQ(info.strings["ProductName"], "Quorlex") << c.name;
    EXPECT_EQ(info.strings["OriginalFilename"], c.name);
    EXPECT_NE(info.strings["FileDescription"].find(c.describes), std::string::npos)
        << c.name << ": " << info.strings["FileDescription"];
  }
  // Only the module is held to this; the host's description is not checked for its width.
  EXPECT_NE(readVersionInfo(QUORLEX_WIN32_MODULE).strings["FileDescription"].find(bits),
            std::string::npos)
      << "the module's description names its width";
}

}  // namespace
}  // namespace quorlex::test
