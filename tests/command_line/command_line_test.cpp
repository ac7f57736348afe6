// How modhost's command line meets its users: --version, the old spelling
// of --server-version, server names in any case or by button, suggestions
// for misspellings, and a trace that is plain text.
#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>

#include "command_line/suggestion.h"
#include "modhost_process.h"
#include "test_module_path.h"

namespace quorlex::test {
namespace {

using nlohmann::json;

TEST(CommandLine, VersionPrintsNameAndVersion) {
  for (const char* flag : {"--version", "-V"}) {
    ProcessResult run = runModhost({flag});
    EXPECT_EQ(run.exitCode, 0) << flag;
    EXPECT_EQ(run.out, std::string("modhost (Quorlex) ") + QUORLEX_VERSION + "\n") << flag;
    EXPECT_EQ(run.err, "") << flag;
  }
}

TEST(CommandLine, TheOldServerVersionSpellingStillWorksWithANotice) {
  ProcessResult old = runModhost(
      {"run", modulePath(), "KZ-R_SelectWithSurface", examplePath(), "--version", "4", "--json"});
  EXPECT_EQ(old.exitCode, 0) << old.err;
  EXPECT_EQ(json::parse(old.out)["version"], 4);
  EXPECT_EQ(json::parse(old.out)["result"], 1);  // a version its class does not take
  EXPECT_NE(old.err.find("modhost run: note: --version is now --server-version"), std::string::npos)
      << old.err;
  ProcessResult both = runModhost(
      {"run", modulePath(), "KZ-R_SelectWithSurface", "--version", "4", "--server-version", "3"});
  EXPECT_EQ(both.exitCode, 2);
  EXPECT_NE(both.err.find("--server-version is given twice"), std::string::npos) << both.err;
}

TEST(CommandLine, ServersAreFoundByNameInAnyCaseOrByButtonName) {
  const std::pair<const char*, const char*> cases[] = {
      {"KZ-R_SelectWithSurface", "KZ-R_SelectWithSurface"},
      {"kz-r_selectwithsurface", "KZ-R_SelectWithSurface"},
      {"Sel With Surf", "KZ-R_SelectWithSurface"},
      {"sel with part", "KZ-R_SelectWithPart"},
      {"About Quorlex", "KZ-R_AboutQuorlex"},
  };
  for (const auto& [given, server] : cases) {
    ProcessResult run = runModhost({"run", modulePath(), given, examplePath(), "--json"});
    EXPECT_EQ(run.exitCode, 0) << given << ": " << run.err;
    EXPECT_EQ(json::parse(run.out)["server"], server) << given;
  }
}

TEST(CommandLine, MisspellingsGetTheNearestName) {
  struct Case {
    std::vector<std::string> args;
    std::string said;  // "" for no suggestion at all
  };
  const std::string object = examplePath();
  const std::vector<Case> cases = {
      {{"lsit"}, "unknown command \"lsit\" (did you mean \"list\"?)"},
      {{"valdiate"}, "(did you mean \"validate\"?)"},
      {{"Run"}, "(did you mean \"run\"?)"},
      {{"--verison"}, "unknown option \"--verison\" (did you mean \"--version\"?)"},
      {{"frobnicate"}, ""},
      {{"info", object, "--jsno"}, "(did you mean \"--json\"?)"},
      {{"view", object, "--hlep"}, "(did you mean \"--help\"?)"},
      {{"validate", modulePath(), "--seeed", "2"}, "(did you mean \"--seed\"?)"},
      {{"run", modulePath(), "KZ-R_SelectWithSurfce", object},
       "no server \"KZ-R_SelectWithSurfce\" (did you mean \"KZ-R_SelectWithSurface\"?)"},
      {{"run", modulePath(), "Sel With Srf", object}, "(did you mean \"Sel With Surf\"?)"},
      {{"run", modulePath(), "KZ-R_Nothing", object}, ""},
  };
  for (const Case& c : cases) {
    ProcessResult run = runModhost(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.args[0] << ": " << run.err;
    if (c.said.empty())
      EXPECT_EQ(run.err.find("did you mean"), std::string::npos) << run.err;
    else
      EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
  }
}

// Every command is parsed by the one option table: both spellings of a
// value, short names, ranges beside the option, internal options refused.
TEST(CommandLine, EveryCommandTakesOptionsTheSameWays) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string said;  // on standard error; "" for nothing in particular
  };
  const std::string module = modulePath();
  const std::string object = examplePath();
  // 4096 MB is past 2^32 bytes: in a 32-bit build it must not wrap to a tiny
  // limit. (A 64-bit sanitizer's shadow needs more than any such limit.)
#if defined(__SANITIZE_ADDRESS__) && UINTPTR_MAX > 0xFFFFFFFFu
  const std::string memory = "--memory=0";
#else
  const std::string memory = "--memory=4096";
#endif
  const std::vector<Case> cases = {
      {{"validate", module, "--level=1", "--only=edit-protocol", "--jobs=2"}, 0, ""},
      {{"validate", module, "--level", "1", "--only", "edit-protocol", "-j2"}, 0, ""},
      {{"validate", module, "--only", "edit-protocol", "-j", "1", memory}, 0, ""},
      {{"run", module, "KZ-R_SelectEveryOtherPoly_Odd", object, "--select-polygons=0"}, 0, ""},
      {{"validate", module, "--level", "9"}, 2, "--level takes a level from 1 to 4, not \"9\""},
      {{"validate", module, "-j0"}, 2, "from 1 to 1024, not \"0\""},
      {{"validate", module, "--seed=x"}, 2, "--seed takes"},
      {{"validate", module, "--level"}, 2, "--level"},
      {{"validate", module, "--level", "1", "--level", "2"}, 2, "--level is given twice"},
      {{"validate", module, "--child-check", "edit-protocol"}, 2, "give --only ID"},
      {{"run", module, "--child-check", "edit-protocol"}, 2, "unknown option \"--child-check\""},
      {{"validate", module, "--share", "1/2"}, 2, "give it with --in-process"},
      {{"validate", module, "--share=0/2", "--only", "scan-fault-sweep", "--in-process"}, 0, ""},
  };
  for (const Case& c : cases) {
    ProcessResult run = runModhost(c.args);
    std::string shown = c.args[0] + " " + c.args[2];
    EXPECT_EQ(run.exitCode, c.exitCode) << shown << ": " << run.err;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << shown << ": " << run.err;
  }
}

TEST(CommandLine, EditDistanceCountsSwapsAsOneAndIgnoresCase) {
  struct Case {
    const char* a;
    const char* b;
    std::size_t distance;
  };
  const Case cases[] = {
      {"list", "list", 0}, {"lsit", "list", 1}, {"LIST", "list", 0}, {"", "run", 3},
      {"rn", "run", 1},    {"info", "run", 4},  {"ca", "abc", 3},    {"--jsno", "--json", 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(modhost::cli::editDistance(c.a, c.b), c.distance) << c.a << " / " << c.b;
}

// Every byte of a trace is printable ASCII or a line end.
void expectPlainText(const std::string& text) {
  for (char c : text)
    ASSERT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << "byte " << int(c) << " in\n" << text;
}

TEST(CommandLine, TheTraceIsPlainTextWithCodesEscaped) {
  ProcessResult odd =
      runModhost({"run", testModulePath("odd_vertex_map_types"), "Test_AskOddTypes", "--trace"});
  EXPECT_EQ(odd.exitCode, 0) << odd.err;
  EXPECT_NE(odd.err.find("countVertexMaps(\\x00\\x00\\x00\\x01) -> 0\n"), std::string::npos)
      << odd.err;
  EXPECT_NE(odd.err.find("countVertexMaps(P\\\\\\x0A\\xE9) -> 0\n"), std::string::npos) << odd.err;
  expectPlainText(odd.err);
  ProcessResult sets =
      runModhost({"run", modulePath(), "KZ-R_SelectWithSelectionSet", examplePath(),
                  "--select-points", "1", "--menu-choice", "Front", "--trace"});
  EXPECT_EQ(sets.exitCode, 0) << sets.err;
  EXPECT_NE(sets.err.find("countVertexMaps(PICK) -> 5\n"), std::string::npos) << sets.err;
  expectPlainText(sets.err);
}

}  // namespace
}  // namespace quorlex::test
