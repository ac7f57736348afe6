// A Windows module's face, read from the built pluginServer.p: a DLL for its
// machine (PE32 i386 or PE32+ x86-64) named "pluginServer.p" that exports
// the descriptor alone, as data, and needs nothing beyond the system's DLLs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "pe_tables.h"
#include "quorlex/module_descriptor.h"

namespace quorlex::test {
namespace {

constexpr std::uint32_t kImageFileDll = 0x2000;

// What the build under test must be, and where the descriptor's members lie
// in it: the three codes are 4-byte integers in both; in the 32-bit build the
// three addresses follow as 4-byte words, on 64-bit Windows as 8-byte
// addresses after 4 bytes of padding.
struct WindowsTarget {
  const char* fileFormat;
  const char* magic;
  std::size_t addressSize;
  std::size_t addressOffsets[3];  // startup, shutdown, servers
};
#if QUORLEX_WINDOWS_BITS == 64
constexpr WindowsTarget kTarget{"pei-x86-64", "020b", 8, {16, 24, 32}};
#else
constexpr WindowsTarget kTarget{"pei-i386", "010b", 4, {12, 16, 20}};
#endif

class WindowsModuleFace : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tables_ = new PeTables(readPeTables(QUORLEX_MINGW_OBJDUMP, QUORLEX_WIN32_MODULE));
    bytes_ = new std::vector<std::uint8_t>(readFileBytes(QUORLEX_WIN32_MODULE));
  }
  static void TearDownTestSuite() {
    delete tables_;
    delete bytes_;
  }

  // The file bytes at `rva`, which must lie in a section with contents.
  static std::size_t fileOffsetOf(std::uint32_t rva) {
    const PeSection* section = tables_->sectionHolding(rva);
    if (section == nullptr) throw std::out_of_range("address outside every section");
    return section->fileOffset + (rva - section->rva);
  }

  static const PeExport& onlyExport() { return tables_->exports.at(0); }

  static PeTables* tables_;
  static std::vector<std::uint8_t>* bytes_;
};

PeTables* WindowsModuleFace::tables_ = nullptr;
std::vector<std::uint8_t>* WindowsModuleFace::bytes_ = nullptr;

TEST_F(WindowsModuleFace, IsADllForItsMachine) {
  EXPECT_EQ(tables_->fileFormat, kTarget.fileFormat);
  EXPECT_EQ(tables_->magic, kTarget.magic) << "not PE32 (010b) or PE32+ (020b) as built";
  EXPECT_NE(tables_->characteristics & kImageFileDll, 0u) << "not a DLL";
}

TEST_F(WindowsModuleFace, ExportDirectoryNamesTheModule) {
  EXPECT_EQ(tables_->moduleName, "pluginServer.p");
}

TEST_F(WindowsModuleFace, ExportsTheDescriptorAloneByNameAtOrdinalOne) {
  ASSERT_EQ(tables_->exports.size(), 1u);
  EXPECT_EQ(onlyExport().name, kDescriptorSymbol);
  EXPECT_EQ(onlyExport().ordinal, 1u);
}

TEST_F(WindowsModuleFace, TheExportIsDataNotCode) {
  ASSERT_EQ(tables_->exports.size(), 1u);
  const PeSection* section = tables_->sectionHolding(onlyExport().rva);
  ASSERT_NE(section, nullptr) << "export address outside every section";
  EXPECT_FALSE(section->isCode()) << "_mod_descrip lies in " << section->name;
  EXPECT_NE(section->flags.find("CONTENTS"), std::string::npos)
      << "_mod_descrip lies in " << section->name << ", which the file does not hold";
  EXPECT_NE(section->name, ".edata") << "a forwarder, not the descriptor";
}

// The three codes, then start-up and shut-down in code and the server table
// in data, as absolute addresses in the preferred image.
TEST_F(WindowsModuleFace, DescriptorHoldsTheCodesAndThreeAddresses) {
  ASSERT_EQ(tables_->exports.size(), 1u);
  const std::size_t at = fileOffsetOf(onlyExport().rva);
  EXPECT_EQ(wordAt(*bytes_, at), kModuleSyncCode);
  EXPECT_EQ(wordAt(*bytes_, at + 4), kDescriptorVersion);
  EXPECT_EQ(wordAt(*bytes_, at + 8), kPlatformCode);
  if (kTarget.addressSize == 8) {
    EXPECT_EQ(wordAt(*bytes_, at + 12), 0u) << "padding";
  }
  auto rvaOf = [&](int n) {
    const std::size_t offset = at + kTarget.addressOffsets[n];
    const std::uint64_t address =
        kTarget.addressSize == 8 ? quadAt(*bytes_, offset) : wordAt(*bytes_, offset);
    return static_cast<std::uint32_t>(address - tables_->imageBase);
  };
  for (int n : {0, 1}) {
    const PeSection* target = tables_->sectionHolding(rvaOf(n));
    ASSERT_NE(target, nullptr) << "address " << n << " points outside the image";
    EXPECT_TRUE(target->isCode()) << "address " << n << " points into " << target->name;
  }
  const PeSection* table = tables_->sectionHolding(rvaOf(2));
  ASSERT_NE(table, nullptr) << "the server table's address points outside the image";
  EXPECT_FALSE(table->isCode()) << "the server table lies in " << table->name;
}

bool isSystemDll(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name == "kernel32.dll" || name == "msvcrt.dll" || name.rfind("api-ms-win-", 0) == 0;
}

TEST_F(WindowsModuleFace, ImportsOnlyWindowsSystemDlls) {
  EXPECT_FALSE(tables_->importedDlls.empty()) << "no import table read";
  for (const std::string& dll : tables_->importedDlls)
    EXPECT_TRUE(isSystemDll(dll)) << dll << " is not a Windows system DLL";
}

TEST_F(WindowsModuleFace, CarriesNoTimeStamp) {
  const std::uint32_t peHeader = wordAt(*bytes_, 0x3c);
  ASSERT_EQ(wordAt(*bytes_, peHeader), 0x00004550u) << "no PE signature";
  EXPECT_EQ(wordAt(*bytes_, peHeader + 8), 0u) << "file header time stamp";
  ASSERT_TRUE(tables_->exportTimeStamp.has_value());
  EXPECT_EQ(*tables_->exportTimeStamp, 0u) << "export directory time stamp";
}

}  // namespace
}  // namespace quorlex::test
