// modhost.exe, the Windows build of modhost, under Wine on the Windows
// module: the shared scenario table, and the same server list and tags as
// the native host shows for the native module.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "modhost_process.h"
#include "panel/png_file.h"
#include "scenario_table.h"
#include "wine_prefix.h"

namespace quorlex::test {
namespace {

using nlohmann::json;

// One prefix for the whole program: making one takes several seconds.
std::unique_ptr<WinePrefix>& wine() {
  static std::unique_ptr<WinePrefix> prefix;
  return prefix;
}

class WineEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    wine() = std::make_unique<WinePrefix>(QUORLEX_WINE, QUORLEX_WINDOWS_BITS);
  }
  void TearDown() override { wine().reset(); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new WineEnvironment);

ProgramRun runWindowsHost(const std::vector<std::string>& args) {
  return wine()->run(QUORLEX_WIN32_MODHOST, args);
}

class WindowsScenario : public ::testing::TestWithParam<Scenario> {};

TEST_P(WindowsScenario, GivesTheExpectedOutcome) {
  const Scenario& scenario = GetParam();
  ProgramRun run = runWindowsHost(runArguments(scenario, QUORLEX_WIN32_MODULE, QUORLEX_SOURCE_DIR));
  expectOutcome(scenario, run.exitCode, run.output, run.errors);
}

INSTANTIATE_TEST_SUITE_P(Table, WindowsScenario,
                         ::testing::ValuesIn(loadScenarios(QUORLEX_SCENARIO_TABLE)), scenarioName);

// The whole listing apart from the module's path, which differs.
json listingWithoutPath(const std::string& output) {
  json listing = json::parse(output);
  listing.erase("module");
  return listing;
}

std::string withoutFirstLine(const std::string& text) {
  std::size_t end = text.find('\n');
  return end == std::string::npos ? "" : text.substr(end + 1);
}

TEST(WindowsHost, ListsTheSameServersAndTagsAsTheNativeHost) {
  ProgramRun windows = runWindowsHost({"list", QUORLEX_WIN32_MODULE, "--json"});
  ASSERT_EQ(windows.exitCode, 0) << windows.errors;
  ProcessResult native = runModhost({"list", modulePath(), "--json"});
  ASSERT_EQ(native.exitCode, 0) << native.err;
  json listing = listingWithoutPath(windows.output);
  EXPECT_EQ(listing, listingWithoutPath(native.out)) << listing.dump(1);
  EXPECT_EQ(listing["servers"].size(), 8u) << "a whole table, not an empty one";
  EXPECT_EQ(json::parse(windows.output)["module"], QUORLEX_WIN32_MODULE);

  // The plain table too, from its "Start-up:" line on.
  ProgramRun windowsPlain = runWindowsHost({"list", QUORLEX_WIN32_MODULE});
  ProcessResult nativePlain = runModhost({"list", modulePath()});
  EXPECT_EQ(windowsPlain.exitCode, 0);
  EXPECT_EQ(withoutFirstLine(windowsPlain.output), withoutFirstLine(nativePlain.out));
}

TEST(WindowsHost, RefusesFilesThatAreNoModuleWithTheLoadersReason) {
  const std::string object = std::string(QUORLEX_SOURCE_DIR) + "/examples/tower.lwo";
  ProgramRun notAModule = runWindowsHost({"list", object});
  EXPECT_EQ(notAModule.exitCode, 3);
  EXPECT_EQ(notAModule.output, "");
  EXPECT_NE(notAModule.errors.find("modhost list: " + object + ": not a loadable module ("),
            std::string::npos)
      << notAModule.errors;

  const std::string absent = std::string(QUORLEX_WIN32_MODULE) + ".missing";
  ProgramRun missing = runWindowsHost({"list", absent});
  EXPECT_EQ(missing.exitCode, 3);
  EXPECT_EQ(missing.output, "");
  EXPECT_NE(missing.errors.find("modhost list: " + absent + ": "), std::string::npos)
      << missing.errors;
  // The example module path in the message is the Windows one.
  EXPECT_NE(missing.errors.find("such as pluginServer.p"), std::string::npos) << missing.errors;
}

// A closed pipe is a failed write for modhost.exe too, named as one (the
// C runtime's "Invalid argument" is no reason a user can act on).
TEST(WindowsHost, AClosedPipeIsAFailedWriteNotACrash) {
  const std::string object = std::string(QUORLEX_SOURCE_DIR) + "/examples/tower.lwo";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"list", QUORLEX_WIN32_MODULE},
        std::vector<std::string>{"run", QUORLEX_WIN32_MODULE, "KZ-R_SelectWithSurface", object},
        std::vector<std::string>{"info", object, "--list", "polygons"}}) {
    SCOPED_TRACE(args[0]);
    ProgramRun run = wine()->run(QUORLEX_WIN32_MODHOST, args, "", 0);
    EXPECT_EQ(run.exitCode, 2) << run.errors;
    EXPECT_EQ(run.errors, "modhost " + args[0] +
                              ": cannot write standard output: Broken pipe (is the disk full, or "
                              "the reader gone?)\n");
  }
}

TEST(WindowsHost, StopsAtAnUnansweredMenuWhenInputIsNoConsole) {
  // Standard input is /dev/null, a character device to Wine as NUL is to
  // Windows: modhost must not take it for a console to prompt on.
  ProgramRun run = runWindowsHost({"run", QUORLEX_WIN32_MODULE, "KZ-R_SelectWithSelectionSet",
                                   std::string(QUORLEX_SOURCE_DIR) + "/examples/tower.lwo",
                                   "--select-points", "1", "--json"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.output, "");
  EXPECT_NE(run.errors.find("standard input is not a terminal"), std::string::npos) << run.errors;
}

// The About panel drawn by modhost.exe, text and PNG file included, is the
// one that the native modhost draws for the native module, pixel for pixel.
TEST(WindowsHost, DrawsTheAboutPanelAsTheNativeHostDoes) {
  const std::string folder = scratchDirectory();
  const std::string windowsPng = folder + "/about-windows.png";
  const std::string nativePng = folder + "/about-native.png";
  ProgramRun windows = runWindowsHost(
      {"run", QUORLEX_WIN32_MODULE, "KZ-R_AboutQuorlex", "--png", windowsPng, "--json"});
  ASSERT_EQ(windows.exitCode, 0) << windows.errors;
  EXPECT_EQ(windows.errors, "");
  ProcessResult native =
      runModhost({"run", modulePath(), "KZ-R_AboutQuorlex", "--png", nativePng, "--json"});
  ASSERT_EQ(native.exitCode, 0) << native.err;

  json outcome = json::parse(windows.output);
  json nativeOutcome = json::parse(native.out);
  ASSERT_EQ(outcome["panels"].size(), 1u) << outcome.dump(1);
  EXPECT_EQ(outcome["panels"][0]["title"], "About Quorlex");
  outcome.erase("png");
  nativeOutcome.erase("png");
  EXPECT_EQ(outcome, nativeOutcome);  // the panel's size and place included

  modhost::Framebuffer drawn, expected;
  std::string error;
  ASSERT_TRUE(modhost::readPng(windowsPng, &drawn, &error)) << error;
  ASSERT_TRUE(modhost::readPng(nativePng, &expected, &error)) << error;
  ASSERT_EQ(drawn.width(), expected.width());
  ASSERT_EQ(drawn.height(), expected.height());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < drawn.bytes().size(); ++i)
    differing += drawn.bytes()[i] != expected.bytes()[i];
  EXPECT_EQ(differing, 0u) << "of " << drawn.bytes().size() << " colour bytes";
}

// A module that ends the process mid-activation is a crash (exit code 1)
// with the way it ended and its last host call, never the 3 of a module
// that cannot be loaded (which msvcrt's abort() would otherwise give).
TEST(WindowsHost, ReportsAModuleThatEndsTheProcessAsACrash) {
  const std::string object = std::string(QUORLEX_SOURCE_DIR) + "/examples/tower.lwo";
  const struct {
    const char* server;
    const char* how;
  } cases[] = {
      {"Test_WriteThroughNull", "was ended by Windows exception 0xC0000005 (access violation)"},
      {"Test_Abort",
       "was ended by Windows exception 0xC0000409 (abort(), a fast fail or a stack buffer "
       "overrun)"},
      {"Test_ExitThree", "exited with code 3 before it reported"},
  };
  for (const auto& c : cases) {
    ProgramRun run = runWindowsHost({"run", QUORLEX_WIN32_CRASH_MODULE, c.server, object});
    EXPECT_EQ(run.exitCode, 1) << c.server << ": " << run.errors;
    EXPECT_EQ(run.output, "") << c.server;
    EXPECT_NE(run.errors.find(std::string("modhost run: crash: the activation of ") + c.server +
                              " (MeshDataEdit, version 4) on "),
              std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find(c.how), std::string::npos) << c.server << ": " << run.errors;
    EXPECT_NE(run.errors.find("last host call (3 calls made): countPolygons"), std::string::npos)
        << c.server << ": " << run.errors;
    // The activation ran in a child of modhost.exe: --in-process brings it
    // into the one a debugger is started on.
    EXPECT_NE(run.errors.find("modhost run: crash: rerun with --in-process under a debugger"),
              std::string::npos)
        << run.errors;
  }
}

// File sizes are 64-bit: a file past 4 GiB is not taken for its size modulo
// 2^32, and the 32-bit host refuses what it cannot hold rather than read it
// cut short. The files are sparse: they take no disk space.
TEST(WindowsHost, ObjectFilesLargerThanItCanHoldAreRefusedBySize) {
  std::string directory = scratchDirectory();
  struct Case {
    std::uint64_t size;
    std::string message;
  };
  std::vector<Case> cases = {
      {(std::uint64_t(4) << 30) + 100,
       "the file has 4294967396 bytes, more than any LWO2 FORM can hold (4 GiB)"}};
  if (QUORLEX_WINDOWS_BITS == 32)
    cases.push_back({std::uint64_t(3) << 30,
                     "the file has 3221225472 bytes, more than this 32-bit modhost can hold"});
  for (const Case& c : cases) {
    const std::string path = directory + "/big.lwo";
    writeFile(path, std::string("FORM\xBF\xFF\xFF\xF8LWO2", 12));
    std::filesystem::resize_file(path, c.size);
    ProgramRun run = runWindowsHost({"info", path});
    EXPECT_EQ(run.exitCode, 3) << run.errors;
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    std::filesystem::remove(path);
  }
}

// Sets an environment variable for one scope.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The native modhost given the DLL runs this build's modhost.exe (found in
// its own build folder's win32/ or win64/) under Wine, with the exit code.
TEST(NativeHostOnTheDll, RunsModhostExeUnderWine) {
  ProcessResult listing = runModhost({"list", QUORLEX_WIN32_MODULE, "--json"});
  ASSERT_EQ(listing.exitCode, 0) << listing.err;
  ProcessResult native = runModhost({"list", modulePath(), "--json"});
  EXPECT_EQ(listingWithoutPath(listing.out), listingWithoutPath(native.out));

  ProcessResult run = runModhost({"run", QUORLEX_WIN32_MODULE, "KZ-R_SelectWithSurface",
                                  std::string(QUORLEX_SOURCE_DIR) + "/examples/tower.lwo",
                                  "--select-polygons", "0", "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(json::parse(run.out)["after"]["polygons"], json({0, 1, 2, 3, 4, 6})) << run.out;

  // Exit codes pass through: a usage error of modhost.exe is one here.
  ProcessResult usage = runModhost({"run", QUORLEX_WIN32_MODULE, "KZ-R_NoSuchServer"});
  EXPECT_EQ(usage.exitCode, 2) << usage.err;
  EXPECT_EQ(usage.err.rfind("modhost run: ", 0), 0u) << usage.err;
  EXPECT_NE(usage.err.find("has no server \"KZ-R_NoSuchServer\""), std::string::npos) << usage.err;
}

// A module whose loading never ends (its DLL's initialiser sleeps, under the
// loader's lock) is ended by --load-timeout, not --timeout, through the
// native modhost; and the process of modhost.exe that loaded it, which Wine
// started detached, is reaped by modhost, the subreaper: nothing of it is
// left for this process, a subreaper too for the test, to find.
TEST(NativeHostOnTheDll, ALoadingThatNeverEndsIsEndedByItsOwnLimitAndReaped) {
  const std::string module =
      (std::filesystem::path(QUORLEX_WIN32_CRASH_MODULE).parent_path() / "hangs_loading.dll")
          .string();
  wine()->exportEnvironment();
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  const auto started = std::chrono::steady_clock::now();
  ProcessResult run =
      runModhost({"run", module, "Fixture_SelectAll",
                  std::string(QUORLEX_SOURCE_DIR) + "/examples/tower.lwo", "--load-timeout", "5"});
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const std::vector<std::string> zombies = zombieChildren();
  prctl(PR_SET_CHILD_SUBREAPER, 0);
  while (waitpid(-1, nullptr, WNOHANG) > 0) {
  }
  EXPECT_EQ(run.exitCode, 3) << run.err;
  EXPECT_NE(run.err.find("modhost run: crash: the process loading the module " + module),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("had not finished after its time limit of 5 s for loading the module"),
            std::string::npos)
      << run.err;
  EXPECT_LT(seconds, 120) << "--timeout (300 s) ended it, not --load-timeout";
  EXPECT_EQ(std::count(zombies.begin(), zombies.end(), "modhost.exe"), 0)
      << "an unreaped modhost.exe left by modhost";
}

TEST(NativeHostOnTheDll, SaysWhatToInstallWhenWineOrModhostExeIsMissing) {
  {
    ScopedVariable path("PATH", "/nonexistent");
    ProcessResult run = runModhost({"list", QUORLEX_WIN32_MODULE});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("needs Wine, which is not installed; install wine and"),
              std::string::npos)
        << run.err;
  }
  {
    const std::string notAProgram = std::string(QUORLEX_SOURCE_DIR) + "/examples/tower.lwo";
    ScopedVariable exe("MODHOST_EXE", notAProgram);
    ProcessResult run = runModhost({"validate", QUORLEX_WIN32_MODULE});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.err.find("MODHOST_EXE is " + notAProgram + ", which is no Windows program"),
              std::string::npos)
        << run.err;
  }
}

// A Wine that cannot start (a prefix that is a file, not a folder) is exit 3
// with what to fix, never one of the codes that modhost.exe's verdicts use.
TEST(NativeHostOnTheDll, AWineThatCannotStartIsALoadErrorWithWhatToFix) {
  const std::string notAFolder = std::string(QUORLEX_SOURCE_DIR) + "/examples/tower.lwo";
  ScopedVariable prefix("WINEPREFIX", notAFolder);
  ProcessResult run = runModhost({"list", QUORLEX_WIN32_MODULE});
  EXPECT_EQ(run.exitCode, 3) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("modhost list: Wine could not run "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("WINEPREFIX=" + notAFolder), std::string::npos) << run.err;
}

// The little-endian word at `at`.
std::uint32_t word32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | std::uint8_t(bytes[at + std::size_t(i)]);
  return value;
}
void putWord32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + std::size_t(i)] = char(value >> (8 * i));
}

// Copies of the module whose export or import directory is damaged in ways
// that the checks made before LoadLibrary let through: the directory moved
// off its table, or its tables' addresses far outside the image.
std::vector<std::pair<std::string, std::string>> damagedDirectories(const std::string& module) {
  const std::size_t pe = word32(module, 0x3c), optional = pe + 24;
  const bool plus = (word32(module, optional) & 0xFFFF) == 0x20b;
  const std::size_t directories = optional + (plus ? 112 : 96);
  const std::size_t sections = optional + (word32(module, pe + 20) & 0xFFFF);
  const std::size_t sectionCount = word32(module, pe + 4) >> 16;
  std::vector<std::pair<std::string, std::string>> damaged;
  for (std::size_t index : {0u, 1u}) {
    const char* name = index == 0 ? "export" : "import";
    const std::uint32_t rva = word32(module, directories + index * 8);
    std::string moved = module;
    putWord32(moved, directories + index * 8, rva + 0x13);
    damaged.emplace_back(std::string(name) + " directory moved off its table", moved);
    for (std::size_t i = 0; i < sectionCount; ++i) {
      const std::size_t header = sections + i * 40;
      const std::uint32_t size = word32(module, header + 8), address = word32(module, header + 12),
                          raw = word32(module, header + 20);
      if (rva < address || rva >= address + size) continue;
      std::string far = module;
      const std::size_t at = raw + (rva - address) + (index == 0 ? 12 : 0);
      for (std::size_t k = 0; k < 20; k += 4) putWord32(far, at + k, 0x7fff0000);
      damaged.emplace_back(std::string(name) + " tables far outside the image", far);
    }
  }
  return damaged;
}

// Such a file faults inside the loader: a load error naming the stage, on
// modhost.exe and through the native modhost alike, and never Wine's
// debugger (which would wait for ever).
TEST(WindowsHost, AModuleThatFaultsTheLoaderIsALoadError) {
  const std::string directory = scratchDirectory();
  const auto damaged = damagedDirectories(readFile(QUORLEX_WIN32_MODULE));
  ASSERT_EQ(damaged.size(), 4u);
  for (std::size_t i = 0; i < damaged.size(); ++i) {
    SCOPED_TRACE(damaged[i].first);
    const std::string path = directory + "/damaged" + std::to_string(i) + ".p";
    writeFile(path, damaged[i].second);
    ProgramRun windows = runWindowsHost({"list", path});
    EXPECT_EQ(windows.exitCode, 3) << windows.errors;
    EXPECT_EQ(windows.output, "");
    EXPECT_EQ(windows.errors.rfind("modhost list: ", 0), 0u) << windows.errors;
    EXPECT_TRUE(windows.errors.find(path + ": not a loadable module") != std::string::npos ||
                windows.errors.find("the process loading the module " + path) != std::string::npos)
        << windows.errors;
  }
  wine()->exportEnvironment();
  ProcessResult native = runModhost({"run", directory + "/damaged0.p", "KZ-R_SelectWithSurface"});
  EXPECT_EQ(native.exitCode, 3) << native.err;
  EXPECT_EQ(native.err.rfind("modhost run: ", 0), 0u) << native.err;
}

// SizeOfImage from the PE optional header, as objdump shows it.
std::uintmax_t sizeOfImage(const std::string& module) {
  std::string command = std::string(QUORLEX_MINGW_OBJDUMP) + " -p '" + module + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return 0;
  std::uintmax_t size = 0;
  char line[512];
  while (std::fgets(line, sizeof line, pipe) != nullptr)
    if (std::sscanf(line, "SizeOfImage %" SCNxMAX, &size) == 1) break;
  pclose(pipe);
  return size;
}

TEST(WindowsHost, LoaderFindsTheWholeImageOfTheModule) {
  ProgramRun run = wine()->run(QUORLEX_WIN32_MODULE_LIBRARY, {QUORLEX_WIN32_MODULE});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  std::uintmax_t start = 0, end = 0, descriptor = 0;
  ASSERT_EQ(std::sscanf(run.output.c_str(), "image %" SCNxMAX " %" SCNxMAX " descriptor %" SCNxMAX,
                        &start, &end, &descriptor),
            3)
      << run.output;
  EXPECT_NE(start, 0u);
  EXPECT_EQ(end - start, sizeOfImage(QUORLEX_WIN32_MODULE)) << run.output;
  EXPECT_GT(descriptor, start) << run.output;
  EXPECT_LT(descriptor, end) << run.output;

  ProgramRun missing =
      wine()->run(QUORLEX_WIN32_MODULE_LIBRARY, {std::string(QUORLEX_WIN32_MODULE) + ".missing"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.output, "");
  EXPECT_NE(missing.errors.find("(error 126)"), std::string::npos) << missing.errors;
}

}  // namespace
}  // namespace quorlex::test
