// The check of a module file before the loader maps it, on Windows DLLs
// made in memory (the native build loads ELF: the CLI tests cover that).
#include "loader/library_file_check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class Bytes : public modhost::LibraryFileBytes {
 public:
  explicit Bytes(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  std::uint64_t size() const override { return bytes_.size(); }
  bool read(std::uint64_t offset, void* out, std::size_t count) const override {
    // The first test keeps the subtraction from going below zero, and subtracting instead of
    // adding offset and count keeps a huge count from wrapping round. With 1024 bytes, offset 1020
    // and count 8 fail because 8 is more than the 4 bytes left.
    if (offset > bytes_.size() || count > bytes_.size() - offset) return false;
    std::memcpy(out, bytes_.data() + offset, count);
    return true;
  }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Low byte first, as PE fields are stored: 0x14C becomes 4C 01. Nothing is bounds-checked, so the
// caller must keep at + 1 inside the vector.
void put16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = std::uint8_t(value);
  bytes[at + 1] = std::uint8_t(value >> 8);
}
void put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  put16(bytes, at, std::uint16_t(value));
  put16(bytes, at + 2, std::uint16_t(value >> 16));
}

// A 32-bit x86 DLL of one section, raw data 0x200 to 0x400.
std::vector<std::uint8_t> smallDll() {
  // The bytes start as zero, so header fields not set below read as 0. The size is exactly where
  // the section's raw data ends, 0x200 + 0x200, so cutting off even one byte cuts the section.
  std::vector<std::uint8_t> bytes(0x400);
  bytes[0] = 'M';
  bytes[1] = 'Z';
  // The field at 0x3C holds the offset of the PE signature. The header offsets below follow from
  // 0x80 and must move with it.
  put32(bytes, 0x3C, 0x80);
  std::memcpy(&bytes[0x80], "PE\0\0", 4);
  put16(bytes, 0x84, 0x14C);   // machine
  put16(bytes, 0x86, 1);       // sections
  put16(bytes, 0x94, 0xE0);    // optional header size
  put16(bytes, 0x96, 0x2102);  // DLL, 32-bit, executable
  put16(bytes, 0x98, 0x10B);   // PE32
  // The section table follows the optional header: 0x98 + 0xE0 = 376, the start named by the
  // section table case. Its 40 entries of 40 bytes would end at 1976.
  const std::size_t section = 0x98 + 0xE0;
  std::memcpy(&bytes[section], ".rdata", 6);
  put32(bytes, section + 16, 0x200);  // raw size
  put32(bytes, section + 20, 0x200);  // raw offset
  return bytes;
}

TEST(LibraryFileCheck, WindowsDllsOfTheWrongKindOrCutShortAreNamed) {
  const modhost::LibraryKind win32{true, false, 0x14C};
  struct Case {
    const char* name;
    void (*damage)(std::vector<std::uint8_t>&);
    const char* message;  // "" for a good file
  };
  const Case cases[] = {
      {"good", [](std::vector<std::uint8_t>&) {}, ""},
      {"truncated", [](std::vector<std::uint8_t>& b) { b.resize(0x300); },
       "the PE section 0 \".rdata\": bytes 512 to 1024, but the file has 768 bytes"},
      {"headers cut off", [](std::vector<std::uint8_t>& b) { b.resize(0x90); },
       "the PE header offset 128 lies past the end of the 144-byte file"},
      {"program", [](std::vector<std::uint8_t>& b) { put16(b, 0x96, 0x0102); },
       "a Windows program, not a DLL"},
      {"64-bit", [](std::vector<std::uint8_t>& b) { put16(b, 0x98, 0x20B); },
       "a 64-bit Windows DLL; this modhost is 32-bit"},
      {"other machine", [](std::vector<std::uint8_t>& b) { put16(b, 0x84, 0xAA64); },
       "a Windows DLL for ARM64; this modhost runs on x86 (i386)"},
      {"no PE header", [](std::vector<std::uint8_t>& b) { b[0x80] = 'X'; },
       "an MZ file without a PE header"},
      {"section table past the end", [](std::vector<std::uint8_t>& b) { put16(b, 0x86, 40); },
       "the PE section table: bytes 376 to 1976, but the file has 1024 bytes"},
      {"ELF",
       [](std::vector<std::uint8_t>& b) {
         // The literal is split because a hex escape takes in every hex digit that follows, and
         // the E of ELF is one.
         std::memcpy(b.data(),
                     "\x7F"
                     "ELF",
                     4);
       },
       "an ELF shared library, not a Windows DLL"},
  };
  for (const Case& c : cases) {
    // Each case damages a fresh DLL, so no damage carries over to the next.
    std::vector<std::uint8_t> bytes = smallDll();
    c.damage(bytes);
    std::optional<std::string> problem = modhost::checkLibraryBytes(Bytes(bytes), win32);
    if (*c.message == '\0') {
      EXPECT_FALSE(problem) << c.name << ": " << *problem;
    } else {
      // Stops the test when there is no problem, since the next line dereferences it.
      ASSERT_TRUE(problem) << c.name;
      EXPECT_NE(problem->find(c.message), std::string::npos) << c.name << ": " << *problem;
    }
  }
}

}  // namespace
