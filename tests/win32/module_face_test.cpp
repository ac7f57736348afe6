// The 32-bit Windows module's face, read from the built pluginServer.p: a
// PE32 i386 DLL named "pluginServer.p" that exports the descriptor alone,
// as data, and needs nothing beyond the system's DLLs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "pe_tables.h"
#include "quorlex/module_descriptor.h"

namespace quorlex::test {
namespace {

constexpr std::uint32_t kImageFileDll = 0x2000;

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

TEST_F(WindowsModuleFace, IsA32BitX86Dll) {
  EXPECT_EQ(tables_->fileFormat, "pei-i386");
  EXPECT_EQ(tables_->magic, "010b") << "not PE32";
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

// Six 32-bit words: the three codes, then start-up and shut-down in code
// and the server table in data, as absolute addresses in the preferred image.
TEST_F(WindowsModuleFace, DescriptorIsSixWordsOfFourBytes) {
  ASSERT_EQ(tables_->exports.size(), 1u);
  const std::size_t at = fileOffsetOf(onlyExport().rva);
  auto word = [&](int n) { return wordAt(*bytes_, at + 4 * n); };
  EXPECT_EQ(word(0), kModuleSyncCode);
  EXPECT_EQ(word(1), kDescriptorVersion);
  EXPECT_EQ(word(2), kPlatformCode);
  for (int n : {3, 4}) {
    const PeSection* target = tables_->sectionHolding(word(n) - tables_->imageBase);
    ASSERT_NE(target, nullptr) << "word " << n << " points outside the image";
    EXPECT_TRUE(target->isCode()) << "word " << n << " points into " << target->name;
  }
  const PeSection* table = tables_->sectionHolding(word(5) - tables_->imageBase);
  ASSERT_NE(table, nullptr) << "word 5 points outside the image";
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
