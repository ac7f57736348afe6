// The native modhost on a machine whose kernel runs 64-bit programs only, as
// it sees one: a `wine` script that fails as Debian's does there (it tries
// the 32-bit loader first), a 32-bit loader that the kernel refuses, and the
// real 64-bit loader. The 64-bit module runs; the 32-bit one is refused with
// the cause named.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "modhost_process.h"
#include "wine_prefix.h"

namespace quorlex::test {
namespace {

namespace fs = std::filesystem;

// An i386 ELF header of no type the kernel loads: execve gives ENOEXEC, as
// it does for every i386 program on a kernel without IA-32 emulation.
std::string refusedI386Program() {
  std::string bytes(52, '\0');
  bytes.replace(0, 7,
                "\x7f"
                "ELF\x01\x01\x01");
  bytes[18] = 3;  // EM_386
  return bytes;
}

class SixtyFourBitOnlyMachine : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = std::make_unique<WinePrefix>(QUORLEX_WINE64_LOADER, 64);
    prefix_->exportEnvironment();
  }
  static void TearDownTestSuite() { prefix_.reset(); }

  void SetUp() override {
    const fs::path root = scratchDirectory();
    fs::create_directories(root / "bin");
    fs::create_directories(root / "lib" / "wine");
    writeFile((root / "bin" / "wine").string(),
              "#!/bin/sh\necho \"/usr/lib/wine/wine: Exec format error\" >&2\nexit 126\n");
    refusedLoader_ = (root / "lib" / "wine" / "wine").string();
    writeFile(refusedLoader_, refusedI386Program());
    fs::create_symlink(QUORLEX_WINE64_LOADER, root / "lib" / "wine" / "wine64");
    for (const char* program : {"bin/wine", "lib/wine/wine"}) chmod((root / program).c_str(), 0755);
    const char* path = std::getenv("PATH");
    launch_.environment = {"PATH=" + (root / "bin").string() + ":" + (path ? path : "/usr/bin"),
                           "WINELOADER"};
  }

  static std::unique_ptr<WinePrefix> prefix_;
  std::string refusedLoader_;
  Launch launch_;
};
std::unique_ptr<WinePrefix> SixtyFourBitOnlyMachine::prefix_;

TEST_F(SixtyFourBitOnlyMachine, RunsThe64BitModuleWith64BitWine) {
  ProcessResult list = runModhost({"list", QUORLEX_WIN64_MODULE, "--names"}, launch_);
  ASSERT_EQ(list.exitCode, 0) << list.err;
  EXPECT_NE(list.out.find("KZ-R_SelectWithSelectionSet\n"), std::string::npos) << list.out;

  ProcessResult run = runModhost(
      {"run", QUORLEX_WIN64_MODULE, "KZ-R_SelectEveryOtherPoly_Odd", examplePath(), "--json"},
      launch_);
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(SixtyFourBitOnlyMachine, Refuses32BitModuleNamingTheKernel) {
  ProcessResult list = runModhost({"list", QUORLEX_WIN32_MODULE}, launch_);
  EXPECT_EQ(list.exitCode, 3) << list.err;
  EXPECT_EQ(list.out, "");
  EXPECT_NE(list.err.find("this machine cannot run 32-bit programs: its kernel refuses Wine's "
                          "32-bit loader " +
                          refusedLoader_ + " (Exec format error"),
            std::string::npos)
      << list.err;
  EXPECT_EQ(list.err.find("prefix"), std::string::npos) << list.err;
}

TEST_F(SixtyFourBitOnlyMachine, WineLoaderWhereSetIsTheOneRun) {
  launch_.environment.push_back("WINELOADER=" + refusedLoader_);
  ProcessResult list = runModhost({"list", QUORLEX_WIN64_MODULE}, launch_);
  EXPECT_EQ(list.exitCode, 3) << list.err;
  EXPECT_NE(list.err.find("Wine's 64-bit loader could not be started: cannot run " +
                          refusedLoader_ + ": Exec format error"),
            std::string::npos)
      << list.err;
}

}  // namespace
}  // namespace quorlex::test
