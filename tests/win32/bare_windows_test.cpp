// modhost.exe as on a Windows machine: in a Wine prefix whose drive of the
// Linux root is removed, so that nothing of Linux is reachable, with the
// program, the module and the objects in a folder of C:\ whose name has
// letters of three scripts. modhost.exe must find everything it needs in
// itself (the panel font among it), take the names whole, and give the
// panels, reports and verdicts of the Linux modhost.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "modhost_process.h"
#include "panel/png_file.h"
#include "wine_prefix.h"

namespace quorlex::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The folder, by its Windows name and by its Linux one.
const std::string kFolderName = "Ünïcødé Ωμέγα ДОМ";
const std::string kWindowsFolder = "C:\\work\\" + kFolderName;

struct BareWindows {
  WinePrefix prefix{QUORLEX_WINE, QUORLEX_WINDOWS_BITS};
  fs::path folder;
  BareWindows() {
    prefix.unmapLinuxRoot();
    folder = fs::path(prefix.driveC()) / "work" / fs::u8path(kFolderName);
    fs::create_directories(folder);
    fs::copy_file(QUORLEX_WIN32_MODHOST, folder / "modhost.exe");
    fs::copy_file(QUORLEX_WIN32_MODULE, folder / "pluginServer.p");
    fs::copy_file(std::string(QUORLEX_SOURCE_DIR) + "/examples/tower.lwo", folder / "tower.lwo");
    fs::copy_file(QUORLEX_WIN32_CRASH_FIXTURE, folder / "crash.dll");
  }
  std::string windows(const std::string& name) const { return kWindowsFolder + "\\" + name; }
  std::string linux(const std::string& name) const { return (folder / fs::u8path(name)).string(); }
  ProgramRun modhost(const std::vector<std::string>& args) const {
    return prefix.run(windows("modhost.exe"), args, prefix.driveC());
  }
};

std::unique_ptr<BareWindows>& bare() {
  static std::unique_ptr<BareWindows> machine;
  return machine;
}

class BareWindowsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { bare() = std::make_unique<BareWindows>(); }
  void TearDown() override { bare().reset(); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new BareWindowsEnvironment);

TEST(BareWindows, TheLinuxRootIsOutOfReach) {
  ProgramRun run =
      bare()->modhost({"info", std::string(QUORLEX_SOURCE_DIR) + "/examples/tower.lwo"});
  EXPECT_EQ(run.exitCode, 3) << run.errors;
}

TEST(BareWindows, ReadsAnObjectAndRunsAServerUnderAnyName) {
  ProgramRun info = bare()->modhost({"info", bare()->windows("tower.lwo"), "--json"});
  ASSERT_EQ(info.exitCode, 0) << info.errors;
  EXPECT_EQ(json::parse(info.output)["file"], bare()->windows("tower.lwo"));

  ProgramRun run =
      bare()->modhost({"run", bare()->windows("pluginServer.p"), "KZ-R_SelectWithSurface",
                       bare()->windows("tower.lwo"), "--select-polygons", "0", "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ProcessResult native = runModhost({"run", modulePath(), "KZ-R_SelectWithSurface", examplePath(),
                                     "--select-polygons", "0", "--json"});
  json windowsOutcome = json::parse(run.output), nativeOutcome = json::parse(native.out);
  EXPECT_EQ(windowsOutcome["object"], bare()->windows("tower.lwo"));
  windowsOutcome.erase("object");
  nativeOutcome.erase("object");
  EXPECT_EQ(windowsOutcome, nativeOutcome);
}

// The font travels in modhost.exe: the panel is the Linux modhost's, pixel
// for pixel, with no font file on the machine.
TEST(BareWindows, DrawsTheAboutPanelAsOnLinux) {
  ProgramRun run = bare()->modhost({"run", bare()->windows("pluginServer.p"), "KZ-R_AboutQuorlex",
                                    "--png", bare()->windows("about.png"), "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  const std::string nativePng = scratchDirectory() + "/about.png";
  ProcessResult native =
      runModhost({"run", modulePath(), "KZ-R_AboutQuorlex", "--png", nativePng, "--json"});
  ASSERT_EQ(native.exitCode, 0) << native.err;
  EXPECT_EQ(json::parse(run.output)["panels"], json::parse(native.out)["panels"]);
  modhost::Framebuffer drawn, expected;
  std::string error;
  ASSERT_TRUE(modhost::readPng(bare()->linux("about.png"), &drawn, &error)) << error;
  ASSERT_TRUE(modhost::readPng(nativePng, &expected, &error)) << error;
  EXPECT_EQ(drawn.width(), 486);
  EXPECT_EQ(drawn.height(), 285);
  EXPECT_TRUE(drawn.bytes() == expected.bytes()) << "the pictures differ";
}

// A CI job runs the validator twice onto one report; the report is UTF-8,
// as it says; the reproduce line runs in cmd.exe.
TEST(BareWindows, ValidatesWithAJunitReportTwiceAndAReproduceLineForCmd) {
  for (int time = 0; time < 2; ++time) {
    ProgramRun run = bare()->modhost({"validate", bare()->windows("pluginServer.p"),
                                      bare()->windows("tower.lwo"), "--level", "2", "--junit",
                                      bare()->windows("report.xml"), "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors, "SUCCESS\n");
    json report = json::parse(run.output);
    ASSERT_FALSE(report["checks"].empty());
    EXPECT_EQ(report["checks"][0]["reproduce"],
              "\"" + bare()->windows("modhost.exe") + "\" validate \"" +
                  bare()->windows("pluginServer.p") + "\" \"" + bare()->windows("tower.lwo") +
                  "\" --seed 1 --only module-loads --in-process");
  }
  const std::string xml = readFile(bare()->linux("report.xml"));
  EXPECT_NE(xml.find("encoding=\"UTF-8\""), std::string::npos);
  EXPECT_NE(xml.find(kFolderName), std::string::npos) << xml.substr(0, 300);
  EXPECT_NE(xml.find("failures=\"0\""), std::string::npos);
  EXPECT_EQ(fs::directory_iterator(bare()->folder) == fs::directory_iterator(), false);
  for (const auto& entry : fs::directory_iterator(bare()->folder))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

// A check that crashes names the Windows exception, and the reproduce line
// of a crashed check is for cmd.exe.
TEST(BareWindows, NamesTheExceptionOfACrashedCheck) {
  ProgramRun run =
      bare()->modhost({"validate", bare()->windows("crash.dll"), "--only", "null-local"});
  EXPECT_EQ(run.exitCode, 1) << run.errors;
  EXPECT_NE(run.output.find("the check's process was ended by Windows exception 0xC0000005 (access "
                            "violation)"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("reproduce: \"" + bare()->windows("modhost.exe") + "\" validate \"" +
                            bare()->windows("crash.dll") + "\""),
            std::string::npos)
      << run.output;
}

TEST(BareWindows, HasNoViewAndSaysSo) {
  ProgramRun view = bare()->modhost({"view", bare()->windows("tower.lwo"), "--png", "x.png"});
  EXPECT_EQ(view.exitCode, 2);
  EXPECT_NE(view.errors.find("this build of modhost draws no views"), std::string::npos)
      << view.errors;
  ProgramRun runView = bare()->modhost(
      {"run", bare()->windows("pluginServer.p"), "KZ-R_SelectWithSurface", "--view", "x.png"});
  EXPECT_EQ(runView.exitCode, 2);
  EXPECT_NE(runView.errors.find("--view: this build of modhost draws no views"), std::string::npos)
      << runView.errors;
  ProgramRun help = bare()->modhost({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.output.find("view"), std::string::npos) << help.output;
  EXPECT_EQ(bare()->modhost({"run", "--help"}).output.find("--view"), std::string::npos);
}

TEST(BareWindows, NeverWritesOntoAnInput) {
  const std::string before = readFile(bare()->linux("tower.lwo"));
  ProgramRun run =
      bare()->modhost({"run", bare()->windows("pluginServer.p"), "KZ-R_AboutQuorlex",
                       bare()->windows("tower.lwo"), "--png", bare()->windows("tower.lwo")});
  EXPECT_EQ(run.exitCode, 2) << run.errors;
  EXPECT_NE(run.errors.find("which this command reads"), std::string::npos) << run.errors;
  EXPECT_EQ(readFile(bare()->linux("tower.lwo")), before);
}

}  // namespace
}  // namespace quorlex::test
