// `modhost run` with a server that opens a panel: the panel in the outcome,
// --keys delivered to it and --png writing its drawing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "command_line/key_list.h"
#include "modhost_process.h"

namespace quorlex::test {
namespace {

using nlohmann::json;

std::vector<std::string> aboutRun(std::vector<std::string> options) {
  std::vector<std::string> args = {"run", modulePath(), "KZ-R_AboutQuorlex"};
  args.insert(args.end(), options.begin(), options.end());
  return args;
}

std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | std::uint8_t(bytes.at(at + i));
  return value;
}

TEST(RunPanel, TheOpenedPanelIsReportedWhereItStood) {
  ProcessResult run = runModhost(aboutRun({"--json"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  json outcome = json::parse(run.out);
  ASSERT_EQ(outcome["panels"].size(), 1u) << run.out;
  const json& panel = outcome["panels"][0];
  EXPECT_EQ(panel["title"], "About Quorlex");
  // Centred on the host's 1920 x 1080 display.
  EXPECT_NEAR(panel["x"].get<int>(), (1920 - panel["width"].get<int>()) / 2.0, 1);
  EXPECT_NEAR(panel["y"].get<int>(), (1080 - panel["height"].get<int>()) / 2.0, 1);
  EXPECT_GT(panel["width"].get<int>(), 0);
  EXPECT_EQ(outcome["faults"], json::array());

  ProcessResult plain = runModhost(aboutRun({}));
  EXPECT_NE(
      plain.out.find("Panel:    \"About Quorlex\" at " + std::to_string(panel["x"].get<int>()) +
                     "," + std::to_string(panel["y"].get<int>()) + ", " +
                     std::to_string(panel["width"].get<int>()) + "x" +
                     std::to_string(panel["height"].get<int>()) + "\n"),
      std::string::npos)
      << plain.out;
}

TEST(RunPanel, PngHoldsThePanelsDrawingAtItsSize) {
  std::string path = scratchDirectory() + "/about.png";
  ProcessResult run = runModhost(aboutRun({"--png", path, "--json"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  json outcome = json::parse(run.out);
  EXPECT_EQ(outcome["png"], path);
  std::string png = readFile(path);
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(bigEndian(png, 16), outcome["panels"][0]["width"].get<std::uint32_t>());
  EXPECT_EQ(bigEndian(png, 20), outcome["panels"][0]["height"].get<std::uint32_t>());
}

TEST(RunPanel, KeysGoToThePanelAndLeftOversAreWarnedAbout) {
  ProcessResult enter = runModhost(aboutRun({"--keys", "enter", "--trace"}));
  ASSERT_EQ(enter.exitCode, 0) << enter.err;
  EXPECT_NE(enter.err.find("keyCallback(panel 1, 13)"), std::string::npos) << enter.err;
  EXPECT_EQ(enter.err.find("left over"), std::string::npos) << enter.err;
  // Enter closes the panel; what comes after it finds no panel.
  ProcessResult more = runModhost(aboutRun({"--keys", "a,enter,x,y"}));
  EXPECT_EQ(more.exitCode, 0) << more.err;
  EXPECT_NE(more.err.find("2 --keys keys left over"), std::string::npos) << more.err;
}

TEST(KeyList, ReadsCodesCharactersAndNames) {
  struct Case {
    const char* text;
    std::vector<int> keys;
  };
  const Case cases[] = {
      {"13", {13}},
      {"enter,Escape,esc,space,tab,backspace", {13, 27, 27, 32, 9, 8}},
      {"0x1B,0x0d", {27, 13}},
      {"a,Z,;", {'a', 'Z', ';'}},
      {"7", {7}},  // a lone digit is a code, not the character
  };
  for (const Case& c : cases) {
    modhost::cli::KeyListResult result = modhost::cli::parseKeyList(c.text);
    EXPECT_FALSE(result.error) << c.text << ": " << result.error.value_or("");
    EXPECT_EQ(result.keys, c.keys) << c.text;
  }
  for (const char* bad : {"", "enter,", "ent", "0x", "-1", "65536", "0xZZ", "1.5"}) {
    modhost::cli::KeyListResult result = modhost::cli::parseKeyList(bad);
    EXPECT_TRUE(result.error) << bad;
    EXPECT_TRUE(result.keys.empty()) << bad;
  }
}

}  // namespace
}  // namespace quorlex::test
