// Choosing points and polygons by the names the object holds (surface:,
// part:, set:), mixed with indices, in run, view and info; and `info --list`,
// which shows what a list chose. End to end, through the modhost program.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "lwo2_writer/lwo2_writer.h"
#include "modhost_process.h"
#include "object/object_builder.h"

namespace quorlex::test {
namespace {

using nlohmann::json;
using Indices = std::vector<int>;

// The selected indices of the chosen layer as `info --list --json` shows them.
Indices selectedBy(const std::vector<std::string>& options, const std::string& object,
                   const std::string& elements) {
  std::vector<std::string> args = {"info", object, "--list", elements, "--json"};
  args.insert(args.end(), options.begin(), options.end());
  ProcessResult run = runModhost(args);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  if (run.exitCode != 0) return {-1};
  Indices selected;
  const json listing = json::parse(run.out);
  for (const json& element : listing["layers"][0][elements])
    if (element["selected"] == true) selected.push_back(element["index"]);
  return selected;
}

// Names a shell would split and a terminal shows differently.
std::string awkwardNames() {
  modhost::ObjectBuilder b;
  b.layer(1, "Odd");
  for (int i = 0; i < 4; ++i) b.point(float(i), 0, 0);
  b.polygon({0, 1, 2}).surface("Glass, tinted").part("Caf\xE9");  // Latin-1
  b.polygon({1, 2, 3}).surface("Glass").part("a\\b");
  b.selectionSet("Left, front", {0, 3});
  std::string path = scratchDirectory() + "/awkward.lwo";
  std::string error;
  EXPECT_TRUE(modhost::lwo2::writeObjectFile(b.build(), path, error)) << error;
  return path;
}

TEST(SelectByName, ListsChooseBySurfacePartAndSetMixedWithIndices) {
  struct Case {
    std::vector<std::string> options;
    const char* elements;
    Indices expected;
  };
  const Case cases[] = {
      {{"--select-polygons", "surface:Glass"}, "polygons", {5, 7, 8, 9, 10, 11}},
      {{"--select-polygons", "part:Roof"}, "polygons", {13}},
      {{"--select-polygons", "0-1,surface:Glass,12"}, "polygons", {0, 1, 5, 7, 8, 9, 10, 11, 12}},
      {{"--select-polygons", "part:Roof,surface:Roof"}, "polygons", {13}},
      {{"--select-points", "set:Front"}, "points", {0, 1, 4, 5, 8, 9, 12, 13}},
      {{"--select-points", "set:Base,set:Top"}, "points", {0, 1, 2, 3, 12, 13, 14, 15}},
      // The points of the roof polygon, and of the walls of the ground floor.
      {{"--select-points", "surface:Roof"}, "points", {12, 13, 14, 15}},
      {{"--select-points", "part:Ground Floor"}, "points", {0, 1, 2, 3, 4, 5, 6, 7}},
      // Names are those of the layer chosen: layer 2 has its own "Top".
      {{"--layer", "2", "--select-points", "set:Top"}, "points", {1, 3, 5}},
      {{"--layer", "2", "--select-polygons", "part:Flag"}, "polygons", {1, 2}},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& word : c.options) shown += word + " ";
    EXPECT_EQ(selectedBy(c.options, examplePath(), c.elements), c.expected) << shown;
  }

  std::string odd = awkwardNames();
  EXPECT_EQ(selectedBy({"--select-polygons", "surface:Glass\\, tinted"}, odd, "polygons"),
            Indices{0});
  EXPECT_EQ(selectedBy({"--select-polygons", "surface:Glass"}, odd, "polygons"), Indices{1});
  EXPECT_EQ(selectedBy({"--select-polygons", "part:a\\\\b"}, odd, "polygons"), Indices{1});
  EXPECT_EQ(selectedBy({"--select-polygons", "part:Caf\xC3\xA9"}, odd, "polygons"), Indices{0})
      << "a Latin-1 name typed in UTF-8";
  EXPECT_EQ(selectedBy({"--select-points", "set:Left\\, front"}, odd, "points"), (Indices{0, 3}));
}

TEST(SelectByName, RunAndViewTakeTheSameLists) {
  ProcessResult run = runModhost({"run", modulePath(), "KZ-R_SelectWithSurface", examplePath(),
                                  "--select-polygons", "part:Roof,0", "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  json report = json::parse(run.out);
  EXPECT_EQ(report["before"]["polygons"], json::parse("[0, 13]"));
  EXPECT_EQ(report["after"]["polygons"], json::parse("[0, 1, 2, 3, 4, 6, 13]"));

  std::string png = scratchDirectory() + "/glass.png";
  ProcessResult view =
      runModhost({"view", examplePath(), "--png", png, "--select-polygons", "surface:Glass"});
  ASSERT_EQ(view.exitCode, 0) << view.err;
  EXPECT_NE(view.out.find("6 of 14 polygons selected"), std::string::npos) << view.out;
}

// A name the layer does not hold ends the command with exit code 2 before
// anything runs or is written, offering the layer's nearest name.
TEST(SelectByName, UnknownNamesAreUsageErrorsThatSayWhatThereIs) {
  struct Case {
    const char* option;
    const char* list;
    std::vector<const char*> inMessage;
  };
  const Case cases[] = {
      {"--select-polygons",
       "0-1,surface:Glas",
       {"\"surface:Glas\" in \"0-1,surface:Glas\"", "no polygon of layer 1 has the surface",
        "(did you mean \"Glass\"?)", "\"Brick\", \"Glass\", \"Concrete\", \"Roof\""}},
      {"--select-polygons", "part:upper floors", {"(did you mean \"Upper Floors\"?)"}},
      {"--select-polygons", "srface:Glass", {"(did you mean \"surface\"?)", "part:NAME"}},
      {"--select-polygons", "set:Front", {"polygons are chosen by surface:NAME or part:NAME"}},
      {"--select-points", "set:Frnt", {"selection set", "(did you mean \"Front\"?)"}},
      {"--select-points", "surface:Cloth", {"layer 2 has it (--layer 2)"}},
      {"--select-polygons", "part:Flg", {"layer 2 has \"Flag\" (--layer 2)"}},
      {"--select-points", "sets:Front", {"(did you mean \"set\"?)"}},
      {"--select-points", "set:", {"no point of layer 1 has the selection set \"\""}},
  };
  for (const Case& c : cases) {
    std::string png = scratchDirectory() + "/never.png";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"run", modulePath(), "KZ-R_SelectWithSurface", examplePath(),
                                   c.option, c.list},
          std::vector<std::string>{"view", examplePath(), "--png", png, c.option, c.list},
          std::vector<std::string>{"info", examplePath(), c.option, c.list}}) {
      ProcessResult run = runModhost(args);
      EXPECT_EQ(run.exitCode, 2) << args[0] << " " << c.list << ": " << run.err;
      EXPECT_EQ(run.out, "") << args[0] << " " << c.list;
      for (const char* part : c.inMessage)
        EXPECT_NE(run.err.find(part), std::string::npos)
            << args[0] << " " << c.list << ": no " << part << " in " << run.err;
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(png)) << c.list;
  }
}

TEST(InfoList, PolygonsAndPointsOneALineUnderAHeading) {
  ProcessResult polygons = runModhost({"info", examplePath(), "--list", "polygons"});
  ASSERT_EQ(polygons.exitCode, 0) << polygons.err;
  for (const char* line :
       {"\nLayer 1 \"Tower\", 14 polygons\n"
        "  index  type  points  selected  surface     part\n"
        "      0  FACE       4  no        \"Brick\"     \"Ground Floor\"\n",
        "     13  FACE       4  no        \"Roof\"      \"Roof\"\n\nLayer 2 \"Flag\", 3 polygons\n",
        "      1  PTCH       4  no        \"Cloth\"  \"Flag\"\n"})
    EXPECT_NE(polygons.out.find(line), std::string::npos) << "no\n"
                                                          << line << "in\n"
                                                          << polygons.out;

  ProcessResult points = runModhost(
      {"info", examplePath(), "--list", "points", "--layer", "2", "--select-points", "set:Pole"});
  ASSERT_EQ(points.exitCode, 0) << points.err;
  EXPECT_EQ(points.out.find("Layer 1"), std::string::npos) << "--layer shows one layer";
  EXPECT_NE(points.out.find("\nLayer 2 \"Flag\", 7 points\n"
                            "  index  selected             x             y             z  sets\n"),
            std::string::npos)
      << points.out;

  ProcessResult json = runModhost({"info", awkwardNames(), "--list", "points", "--json"});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  EXPECT_EQ(json::parse(json.out)["layers"][0]["points"][3],
            json::parse(R"({"index": 3, "selected": false, "position": [3, 0, 0],
                            "sets": ["Left, front"]})"));
  ProcessResult tags = runModhost({"info", awkwardNames(), "--list", "polygons", "--json"});
  ASSERT_EQ(tags.exitCode, 0) << tags.err;
  EXPECT_EQ(json::parse(tags.out)["layers"][0]["polygons"][0],
            json::parse("{\"index\": 0, \"type\": \"FACE\", \"points\": 3, \"selected\": false,"
                        " \"surface\": \"Glass, tinted\", \"part\": \"Caf\xC3\xA9\"}"));

  ProcessResult wrong = runModhost({"info", examplePath(), "--list", "polygon"});
  EXPECT_EQ(wrong.exitCode, 2);
  EXPECT_NE(wrong.err.find("(did you mean \"polygons\"?)"), std::string::npos) << wrong.err;
}

}  // namespace
}  // namespace quorlex::test
