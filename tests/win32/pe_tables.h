// The export, import and section tables of a PE file, as objdump for the
// file's target reads them (objdump -p -h), and the file's raw bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorlex::test {

struct PeSection {
  std::string name;
  std::uint32_t rva = 0;
  std::uint32_t size = 0;
  std::uint32_t fileOffset = 0;
  std::string flags;  // objdump's words: CONTENTS, ALLOC, CODE, DATA, ...

  bool holds(std::uint32_t address) const { return address >= rva && address - rva < size; }
  bool isCode() const { return flags.find("CODE") != std::string::npos; }
};

struct PeExport {
  std::uint32_t ordinal = 0;  // biased by the ordinal base
  std::uint32_t rva = 0;
  std::string name;  // empty when exported by ordinal only
};

struct PeTables {
  std::string fileFormat;  // "pei-i386" for a 32-bit x86 image, "pei-x86-64"
  std::string magic;       // "010b" for PE32, "020b" for PE32+
  std::uint32_t characteristics = 0;
  std::uint64_t imageBase = 0;
  std::string moduleName;  // the export directory's name
  std::optional<std::uint32_t> exportTimeStamp;
  std::vector<PeExport> exports;
  std::vector<std::string> importedDlls;
  std::vector<PeSection> sections;

  const PeSection* sectionHolding(std::uint32_t rva) const;
};

// Runs `objdump -p -h file` and reads its report. Throws std::runtime_error
// when objdump fails.
PeTables readPeTables(const std::string& objdump, const std::string& file);

std::vector<std::uint8_t> readFileBytes(const std::string& file);

// Little-endian 32-bit word at `offset`; throws past the end of `bytes`.
std::uint32_t wordAt(const std::vector<std::uint8_t>& bytes, std::size_t offset);

// Little-endian 64-bit word at `offset`; throws past the end of `bytes`.
std::uint64_t quadAt(const std::vector<std::uint8_t>& bytes, std::size_t offset);

}  // namespace quorlex::test
