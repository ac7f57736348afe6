/*
 * Turns objdump's printed report on a PE file into a PeTables, and reads little-endian words out
 * of a file's raw bytes. readPeTables runs the command and walks its output line by line, with a
 * block state that says which table's rows may match. Export addresses, export names and section
 * addresses wait in local containers and are joined after the last line, so the ordinal base and
 * the image base may stand anywhere in the report. A command that fails or a file that cannot be
 * opened ends in std::runtime_error.
 */
#include "pe_tables.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace quorlex::test {

namespace {

// The output is read to its end before pclose gives the exit status, so a program that the shell
// cannot find and one that exits non-zero both throw here, and partial output is never returned.
std::string runCommand(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
  std::string output;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  if (pclose(pipe) != 0) throw std::runtime_error("failed: " + command);
  return output;
}

// Needs no 0x prefix. std::stoul throws when there is no digit to read, but the patterns below
// capture at least one.
std::uint32_t hex(const std::string& text) {
  return static_cast<std::uint32_t>(std::stoul(text, nullptr, 16));
}

std::uint64_t hex64(const std::string& text) { return std::stoull(text, nullptr, 16); }

// Where in objdump's report a line belongs.
enum class Block { Other, ExportAddresses, ExportNames, Sections };

}  // namespace

// The pointer leads into `sections`, so it lasts only until that vector changes or its PeTables
// goes. Null when the address lies in no section.
const PeSection* PeTables::sectionHolding(std::uint32_t rva) const {
  for (const PeSection& section : sections)
    if (section.holds(rva)) return &section;
  return nullptr;
}

PeTables readPeTables(const std::string& objdump, const std::string& file) {
  const std::string report = runCommand("'" + objdump + "' -p -h '" + file + "'");

  // Not anchored to the start of the line, since objdump prints the file's name before these
  // words.
  static const std::regex fileFormat(R"(file format (\S+))");
  static const std::regex magic(R"(^Magic\s+([0-9a-fA-F]+))");
  static const std::regex characteristics(R"(^Characteristics\s+0x([0-9a-fA-F]+))");
  static const std::regex imageBase(R"(^ImageBase\s+([0-9a-fA-F]+))");
  static const std::regex exportName(R"(^Name\s+[0-9a-fA-F]+\s+(\S+))");
  static const std::regex exportStamp(R"(^Time/Date stamp\s+([0-9a-fA-F]+))");
  static const std::regex ordinalBase(R"(^Ordinal Base\s+(\d+))");
  static const std::regex addressEntry(R"(^\s*\[\s*(\d+)\]\s+\+base\[\s*(\d+)\]\s+([0-9a-fA-F]+))");
  static const std::regex nameEntry(R"(^\s*\[\s*(\d+)\]\s+(\S+)\s*$)");
  static const std::regex dllName(R"(DLL Name:\s+(\S+))");
  // Captures name, size, VMA and file offset; the LMA column between the last two is matched but
  // not kept. Addresses have 8 digits or up to 16, by the width of the image.
  static const std::regex sectionRow(
      R"(^\s*\d+\s+(\S+)\s+([0-9a-f]{8})\s+([0-9a-f]{8,16})\s+[0-9a-f]{8,16}\s+([0-9a-f]{8}))");

  PeTables tables;
  std::map<std::uint32_t, std::uint32_t> addresses;  // biased ordinal -> rva
  std::map<std::uint32_t, std::string> names;        // unbiased ordinal -> name
  std::uint32_t base = 0;
  // Full addresses, in the order of tables.sections, kept in 64 bits until the image base can be
  // taken off.
  std::vector<std::uint64_t> sectionVmas;
  Block block = Block::Other;
  std::istringstream lines(report);
  std::string line;
  std::smatch m;
  while (std::getline(lines, line)) {
    if (line.rfind("Export Address Table --", 0) == 0) {
      block = Block::ExportAddresses;
      continue;
    }
    if (line.rfind("[Ordinal/Name Pointer] Table", 0) == 0) {
      block = Block::ExportNames;
      continue;
    }
    if (line.rfind("Sections:", 0) == 0) {
      block = Block::Sections;
      continue;
    }
    // A blank line ends an export table, so that later bracketed lines are not taken for its rows.
    // The section table stays open until another heading.
    if (line.empty() && block != Block::Sections) block = Block::Other;

    if (block == Block::ExportAddresses && std::regex_search(line, m, addressEntry)) {
      // "[   0] +base[   1] 1234" gives addresses[1] = 0x1234: the key is the biased ordinal, not
      // the index in front.
      addresses[std::stoul(m[2])] = hex(m[3]);
    } else if (block == Block::ExportNames && std::regex_search(line, m, nameEntry)) {
      names[std::stoul(m[1])] = m[2];
    } else if (block == Block::Sections && std::regex_search(line, m, sectionRow)) {
      PeSection section;
      section.name = m[1];
      section.size = hex(m[2]);
      sectionVmas.push_back(hex64(m[3]));
      section.fileOffset = hex(m[4]);
      // The flags stand on the line after the row, so this takes a second line from the report. If
      // there is none the section is dropped; being the last, it leaves the indexes of sectionVmas
      // in step.
      if (std::getline(lines, section.flags)) tables.sections.push_back(section);
    } else if (tables.fileFormat.empty() && std::regex_search(line, m, fileFormat)) {
      // File format, magic and characteristics keep their first match; the fields below take the
      // latest one.
      tables.fileFormat = m[1];
    } else if (tables.magic.empty() && std::regex_search(line, m, magic)) {
      tables.magic = m[1];
    } else if (tables.characteristics == 0 && std::regex_search(line, m, characteristics)) {
      tables.characteristics = hex(m[1]);
    } else if (std::regex_search(line, m, imageBase)) {
      tables.imageBase = hex64(m[1]);
    } else if (std::regex_search(line, m, exportName)) {
      tables.moduleName = m[1];
    } else if (std::regex_search(line, m, exportStamp)) {
      tables.exportTimeStamp = hex(m[1]);
    } else if (std::regex_search(line, m, ordinalBase)) {
      base = static_cast<std::uint32_t>(std::stoul(m[1]));
    } else if (std::regex_search(line, m, dllName)) {
      tables.importedDlls.push_back(m[1]);
    }
  }
  // A VMA of 0x10001000 with an image base of 0x10000000 gives the RVA 0x1000.
  for (std::size_t i = 0; i < tables.sections.size(); ++i)
    tables.sections[i].rva = static_cast<std::uint32_t>(sectionVmas[i] - tables.imageBase);
  // Address rows use biased ordinals and name rows unbiased ones: with base 1, ordinal 3 finds its
  // name under 2. The map's order makes these exports ascend by ordinal.
  for (const auto& [ordinal, rva] : addresses) {
    auto name = names.find(ordinal - base);
    tables.exports.push_back({ordinal, rva, name == names.end() ? "" : name->second});
  }
  // A name whose ordinal has no address entry is reported too, unresolved.
  for (const auto& [index, name] : names)
    if (!addresses.count(index + base)) tables.exports.push_back({index + base, 0, name});
  return tables;
}

std::vector<std::uint8_t> readFileBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each byte is widened to an unsigned 32-bit value before its shift, as a byte of 0x80 or more
// shifted by 24 would not fit a signed int.
std::uint32_t wordAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  if (offset + 4 > bytes.size()) throw std::out_of_range("word past the end of the file");
  return std::uint32_t(bytes[offset]) | std::uint32_t(bytes[offset + 1]) << 8 |
         std::uint32_t(bytes[offset + 2]) << 16 | std::uint32_t(bytes[offset + 3]) << 24;
}

// The low word comes first. Both halves are checked by wordAt, so a quad that is only partly
// inside the file throws too.
std::uint64_t quadAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  return std::uint64_t(wordAt(bytes, offset)) | std::uint64_t(wordAt(bytes, offset + 4)) << 32;
}

}  // namespace quorlex::test
