// `modhost run`, end to end on the example object: every option, the JSON
// shape and the plain output (what each server does to a selection is the
// scenario table's, tests/scenarios/scenarios.json).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "modhost_process.h"
#include "test_module_path.h"

namespace quorlex::test {
namespace {

using nlohmann::json;
using Indices = std::vector<int>;

std::vector<std::string> runArgs(const std::string& server, std::vector<std::string> options) {
  std::vector<std::string> args = {"run", modulePath(), server, examplePath()};
  args.insert(args.end(), options.begin(), options.end());
  return args;
}

json runJson(const std::string& server, const std::vector<std::string>& options,
             int expectedExit = 0) {
  std::vector<std::string> args = runArgs(server, options);
  args.push_back("--json");
  ProcessResult run = runModhost(args);
  EXPECT_EQ(run.exitCode, expectedExit) << server << ": " << run.err;
  try {
    return json::parse(run.out);
  } catch (const json::parse_error& error) {
    ADD_FAILURE() << server << ": no JSON on standard output: " << error.what() << "\n" << run.out;
    return json::object();
  }
}

TEST(RunCommand, JsonHasTheWholeShape) {
  json outcome =
      runJson("KZ-R_SelectWithSurface", {"--select-polygons", "0", "--select-points", "3,1"});
  json expected = {
      {"server", "KZ-R_SelectWithSurface"},
      {"class", "CommandSequence"},
      {"version", 3},
      {"local", true},
      {"object", examplePath()},
      {"layer", 1},
      {"result", 0},
      {"before", {{"points", {1, 3}}, {"polygons", {0}}}},
      {"after", {{"points", {1, 3}}, {"polygons", {0, 1, 2, 3, 4, 6}}}},
      {"menus", json::array()},
      {"panels", json::array()},
      {"edits", {{{"error", 0}}}},
      {"faults", json::array()},
  };
  EXPECT_EQ(outcome, expected) << outcome.dump(1);
}

TEST(RunCommand, LayerOptionWorksOnThatLayer) {
  // Layer 2: polygon 0 the pole, 1 and 2 the cloth; sets Top {1,3,5}, Pole {0,1}.
  json cloth = runJson("KZ-R_SelectWithSurface", {"--layer", "2", "--select-polygons", "1"});
  EXPECT_EQ(cloth["layer"], 2);
  EXPECT_EQ(cloth["after"]["polygons"], json(Indices{1, 2}));
  json sets = runJson("KZ-R_SelectWithSelectionSet",
                      {"--layer=2", "--select-points", "1", "--menu-choice", "Top"});
  EXPECT_EQ(sets["menus"][0]["items"], json({"Top", "Pole", "< All Sets >"}));
  EXPECT_EQ(sets["after"]["points"], json(Indices{1, 3, 5}));
  json layer1 = runJson("KZ-R_SelectWithSurface", {"--layer", "1", "--select-polygons", "12"});
  EXPECT_EQ(layer1["after"]["polygons"], json(Indices{12}));
}

TEST(RunCommand, EveryOtherPolygonThinsTheSelection) {
  json odd = runJson("KZ-R_SelectEveryOtherPoly_Odd", {"--select-polygons", "0-11"});
  EXPECT_EQ(odd["before"]["polygons"].size(), 12u);
  EXPECT_EQ(odd["after"]["polygons"].size(), 6u);
  json even = runJson("KZ-R_SelectEveryOtherPoly_Even", {});
  EXPECT_EQ(even["before"]["polygons"], json::array());
  EXPECT_EQ(even["after"]["polygons"].size(), 7u) << "every other of the 14 polygons";
}

TEST(RunCommand, PlainOutputSaysWhatChanged) {
  ProcessResult run = runModhost(runArgs(
      "KZ-R_SelectWithSelectionSet", {"--select-points", "1", "--menu-choice", "< All Sets >"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "Server:   KZ-R_SelectWithSelectionSet (CommandSequence, version 3)\n"
            "Object:   " +
                examplePath() +
                ", layer 1 \"Tower\"\n"
                "Result:   0\n"
                "Points:   1 selected -> 10 (+9 -0), now 0-5,8,9,12,13\n"
                "Polygons: 0 selected -> 0 (+0 -0)\n"
                "Menu:     \"Selection Sets\": 0 \"Base\", 1 \"Front\", 2 \"< All Sets >\" -> 2 "
                "\"< All Sets >\"\n"
                "Edits:    1, ended with 0\n"
                "Faults:   none\n");
  EXPECT_EQ(run.err, "");
  ProcessResult odd = runModhost(runArgs("KZ-R_SelectEveryOtherPoly_Odd", {"--version", "3"}));
  EXPECT_NE(odd.out.find("Result:   1\n"), std::string::npos) << odd.out;
  EXPECT_NE(odd.out.find("Edits:    none\n"), std::string::npos) << odd.out;
}

TEST(RunCommand, TraceListsEveryHostCallOnStandardError) {
  std::vector<std::string> args =
      runArgs("KZ-R_SelectWithSurface", {"--select-polygons", "0", "--trace", "--json"});
  ProcessResult run = runModhost(args);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(json::parse(run.out)["after"]["polygons"], json(Indices{0, 1, 2, 3, 4, 6}));
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < run.err.size();) {
    std::size_t end = run.err.find('\n', at);
    lines.push_back(run.err.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_GE(lines.size(), 4u) << run.err;
  EXPECT_EQ(lines.front(), "activate(KZ-R_SelectWithSurface, 3, local)");
  EXPECT_EQ(lines.back(), "return(KZ-R_SelectWithSurface) -> 0");
  std::size_t selects = 0;
  for (const std::string& line : lines) selects += line.rfind("selectPolygon(", 0) == 0 ? 1 : 0;
  EXPECT_EQ(selects, 5u) << "one call per polygon added:\n" << run.err;
  ProcessResult quiet = runModhost(runArgs("KZ-R_SelectWithSurface", {"--select-polygons", "0"}));
  EXPECT_EQ(quiet.err, "") << "no trace without --trace";
}

TEST(RunCommand, WithoutAnObjectTheServerRunsOnAnEmptyLayer) {
  ProcessResult run = runModhost({"run", modulePath(), "KZ-R_AboutQuorlex", "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  json outcome = json::parse(run.out);
  EXPECT_TRUE(outcome["object"].is_null());
  EXPECT_EQ(outcome["result"], 0);
  ProcessResult surface = runModhost({"run", modulePath(), "KZ-R_SelectWithSurface"});
  EXPECT_EQ(surface.exitCode, 0) << surface.err;
  EXPECT_NE(surface.out.find("Object:   an empty object (no OBJECT given), layer 1\n"),
            std::string::npos);
}

TEST(RunCommand, AModuleFaultExitsWithOneAndIsReported) {
  ProcessResult plain =
      runModhost({"run", testModulePath("edit_left_open"), "Fixture_SelectAll", examplePath()});
  EXPECT_EQ(plain.exitCode, 1) << plain.err;
  EXPECT_NE(plain.out.find("Fault:    the activation returned with edit 1 still open"),
            std::string::npos)
      << plain.out;
  ProcessResult run = runModhost(
      {"run", testModulePath("edit_left_open"), "Fixture_SelectAll", examplePath(), "--json"});
  EXPECT_EQ(run.exitCode, 1);
  json outcome = json::parse(run.out);
  ASSERT_EQ(outcome["faults"].size(), 1u);
  EXPECT_NE(outcome["faults"][0].get<std::string>().find("still open"), std::string::npos);
  EXPECT_EQ(outcome["edits"], json::array());
  EXPECT_EQ(outcome["result"], 0) << "the result is reported as returned";
}

TEST(RunCommand, LeftOverMenuChoicesAreWarnedAbout) {
  ProcessResult run = runModhost(
      runArgs("KZ-R_SelectWithSurface", {"--select-polygons", "0", "--menu-choice", "0"}));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.err.find("1 --menu-choice answer left over"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace quorlex::test
