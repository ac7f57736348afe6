// `modhost info`, end to end: the example object, names in other encodings,
// and files that are no LWO2 object.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "lwo2_writer/lwo2_writer.h"
#include "modhost_process.h"
#include "object/object_builder.h"

namespace quorlex::test {
namespace {

using nlohmann::json;

TEST(InfoCommand, JsonDescribesEveryLayerOfTheExample) {
  ProcessResult run = runModhost({"info", examplePath(), "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  json expected = json::parse(R"({
    "format": "LWO2",
    "layers": [
      {"number": 1, "name": "Tower", "parent": null, "hidden": false, "points": 16,
       "polygonCount": 14, "polygons": {"FACE": 14},
       "surfaces": {"Brick": 6, "Glass": 6, "Concrete": 1, "Roof": 1}, "withoutSurface": 0,
       "parts": {"Ground Floor": 5, "Upper Floors": 8, "Roof": 1}, "withoutPart": 0,
       "vertexMaps": [
         {"type": "TXUV", "name": "Walls UV", "dimension": 2, "entries": 16},
         {"type": "WGHT", "name": "Sway", "dimension": 1, "entries": 12},
         {"type": "PICK", "name": "Base", "dimension": 0, "entries": 4},
         {"type": "PICK", "name": "Top", "dimension": 0, "entries": 4},
         {"type": "PICK", "name": "Front", "dimension": 0, "entries": 8},
         {"type": "PICK", "name": "Left", "dimension": 0, "entries": 8}],
       "selectionSets": {"Base": 4, "Top": 4, "Front": 8, "Left": 8}},
      {"number": 2, "name": "Flag", "parent": 1, "hidden": false, "points": 7,
       "polygonCount": 3, "polygons": {"FACE": 1, "PTCH": 2},
       "surfaces": {"Pole": 1, "Cloth": 2}, "withoutSurface": 0,
       "parts": {"Flagpole": 1, "Flag": 2}, "withoutPart": 0,
       "vertexMaps": [
         {"type": "PICK", "name": "Top", "dimension": 0, "entries": 3},
         {"type": "PICK", "name": "Pole", "dimension": 0, "entries": 2}],
       "selectionSets": {"Top": 3, "Pole": 2}}
    ]})");
  expected["file"] = examplePath();
  EXPECT_EQ(json::parse(run.out), expected) << run.out;
}

TEST(InfoCommand, PlainOutputReadsLikeStatistics) {
  ProcessResult run = runModhost({"info", examplePath()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const char* lines[] = {
      "Format: LWO2\n",
      "Layers: 2\n",
      "\nLayer 1 \"Tower\"\n",
      "  Points:         16\n",
      "  Polygons:       14 (FACE 14)\n",
      "  Surfaces:       \"Brick\" 6, \"Glass\" 6, \"Concrete\" 1, \"Roof\" 1\n",
      "  Parts:          \"Ground Floor\" 5, \"Upper Floors\" 8, \"Roof\" 1\n",
      "  Vertex maps:    TXUV \"Walls UV\" (dimension 2, 16 entries)\n"
      "                  WGHT \"Sway\" (dimension 1, 12 entries)\n",
      "  Selection sets: \"Base\" 4 points, \"Top\" 4 points, \"Front\" 8 points, \"Left\" 8 "
      "points\n",
      "\nLayer 2 \"Flag\" (parent 1)\n",
      "  Polygons:       3 (FACE 1, PTCH 2)\n",
  };
  for (const char* line : lines) EXPECT_NE(run.out.find(line), std::string::npos) << line;
}

TEST(InfoCommand, NamesAreUtf8WhereValidAndLatin1Otherwise) {
  modhost::ObjectBuilder b;
  b.layer(1, "Caf\xE9");  // Latin-1
  b.point(0, 0, 0);
  b.point(1, 0, 0);
  b.point(0, 1, 0);
  b.polygon({0, 1, 2})
      .surface(
          "\xC3\x9C"
          "ber")
      .part("Gr\xFCn");  // UTF-8, Latin-1
  b.polygon({2, 1, 0}).surface("Plain");
  b.selectionSet("Ma\xDF", {0, 1});
  std::string directory = scratchDirectory();
  std::string path = directory + "/names.lwo";
  std::string error;
  ASSERT_TRUE(modhost::lwo2::writeObjectFile(b.build(), path, error)) << error;

  ProcessResult run = runModhost({"info", path, "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  json layer = json::parse(run.out)["layers"][0];
  EXPECT_EQ(layer["name"], "Caf\xC3\xA9");
  EXPECT_EQ(layer["surfaces"], json::parse("{\"\xC3\x9C"
                                           "ber\": 1, \"Plain\": 1}"));
  EXPECT_EQ(layer["parts"], json::parse("{\"Gr\xC3\xBCn\": 1}"))
      << "untagged polygons are not listed";
  EXPECT_EQ(layer["selectionSets"], json::parse("{\"Ma\xC3\x9F\": 2}"));

  ProcessResult plain = runModhost({"info", path});
  EXPECT_NE(plain.out.find("  Parts:          \"Gr\xC3\xBCn\" 1, 1 polygon without a part\n"),
            std::string::npos)
      << plain.out;
}

// A name with a Latin-1 letter, a control byte and a backslash reads the
// same in every output for a person: info's summary, the trace of the
// module's calls, and the error of a name that no polygon has.
TEST(InfoCommand, ANameReadsTheSameInInfoTheTraceAndErrors) {
  const std::string name = "Caf\xE9\x01\\";
  const std::string shown = "\"Caf\xC3\xA9\\x01\\\\\"";
  modhost::ObjectBuilder b;
  b.layer(1, "");
  b.point(0, 0, 0);
  b.point(1, 0, 0);
  b.point(0, 1, 0);
  b.polygon({0, 1, 2}).surface(name);
  std::string path = scratchDirectory() + "/odd_name.lwo";
  std::string error;
  ASSERT_TRUE(modhost::lwo2::writeObjectFile(b.build(), path, error)) << error;

  ProcessResult info = runModhost({"info", path});
  ASSERT_EQ(info.exitCode, 0) << info.err;
  EXPECT_NE(info.out.find("  Surfaces:       " + shown + " 1\n"), std::string::npos) << info.out;
  ProcessResult trace = runModhost(
      {"run", modulePath(), "KZ-R_SelectWithSurface", path, "--select-polygons", "0", "--trace"});
  ASSERT_EQ(trace.exitCode, 0) << trace.err;
  EXPECT_NE(trace.err.find("getPolygonTag(polygon 0, SURF) -> " + shown + "\n"), std::string::npos)
      << trace.err;
  ProcessResult missing = runModhost({"info", path, "--select-polygons", "surface:Cafe"});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find(shown), std::string::npos) << missing.err;
}

// One long surface name in an object of many polygons: every row of
// --list shows it cut to its column, so the listing stays near the size of
// the object, and --json has it whole.
TEST(InfoCommand, ListCutsALongNameAndJsonKeepsItWhole) {
  const std::string longName = "Caf\xC3\xA9 \"tiles\" " + std::string(8000, 'x');
  modhost::ObjectBuilder b;
  b.layer(1, "");
  b.point(0, 0, 0);
  b.point(1, 0, 0);
  b.point(0, 1, 0);
  b.polygon({0, 1, 2}).surface(longName).part(longName);
  for (int i = 0; i < 400; ++i) b.polygon({2, 1, 0}).surface("Plain");
  b.selectionSet(longName, {0, 1});
  b.selectionSet("Short", {0});
  std::string path = scratchDirectory() + "/long_name.lwo";
  std::string error;
  ASSERT_TRUE(modhost::lwo2::writeObjectFile(b.build(), path, error)) << error;
  const auto objectSize = std::filesystem::file_size(path);

  ProcessResult list = runModhost({"info", path, "--list", "polygons"});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  EXPECT_LT(list.out.size(), 4 * objectSize) << "every row padded to the long name";
  const std::string cut = "\"Caf\xC3\xA9 \\\"tiles\\\" " + std::string(20, 'x') + "\"...";
  EXPECT_NE(list.out.find("      0  FACE       3  no        " + cut + "  " + cut + "\n"),
            std::string::npos)
      << list.out.substr(0, 400);
  EXPECT_NE(
      list.out.find("    400  FACE       3  no        \"Plain\"" + std::string(33, ' ') + "  -\n"),
      std::string::npos)
      << "the column is as wide as the cut name";

  ProcessResult points = runModhost({"info", path, "--list", "points"});
  ASSERT_EQ(points.exitCode, 0) << points.err;
  EXPECT_NE(points.out.find("  " + cut + ", \"Short\"\n"), std::string::npos) << points.out;

  ProcessResult whole = runModhost({"info", path, "--list", "polygons", "--json"});
  ASSERT_EQ(whole.exitCode, 0) << whole.err;
  json polygon = json::parse(whole.out)["layers"][0]["polygons"][0];
  EXPECT_EQ(polygon["surface"], longName);
  EXPECT_EQ(polygon["part"], longName);
  whole = runModhost({"info", path, "--list", "points", "--json"});
  ASSERT_EQ(whole.exitCode, 0) << whole.err;
  EXPECT_EQ(json::parse(whole.out)["layers"][0]["points"][0]["sets"], json({longName, "Short"}));
}

// A hidden layer, counts of one, and polygons without tags: the text says
// each in words and the JSON carries the same figures.
TEST(InfoCommand, HiddenLayersAndSingleCountsReadRightInTextAndJson) {
  modhost::ObjectBuilder b;
  b.layer(1, "Shown");
  b.point(0, 0, 0);
  b.point(1, 0, 0);
  b.point(0, 1, 0);
  b.polygon({0, 1, 2});
  b.selectionSet("Corner", {0});
  b.layer(2, "Kept Away");
  b.point(0, 0, 1);
  b.point(1, 0, 1);
  b.point(0, 1, 1);
  b.polygon({0, 1, 2}).surface("Skin");
  b.polygon({2, 1, 0});
  modhost::Object object = b.build();
  object.layers[1].flags = modhost::kLayerHidden;
  object.layers[1].parent = 1;
  std::string path = scratchDirectory() + "/hidden.lwo";
  std::string error;
  ASSERT_TRUE(modhost::lwo2::writeObjectFile(object, path, error)) << error;

  ProcessResult plain = runModhost({"info", path});
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  for (const char* line :
       {"Layers: 2 (1 hidden)\n", "\nLayer 1 \"Shown\"\n", "  Surfaces:       none\n",
        "  Selection sets: \"Corner\" 1 point\n", "\nLayer 2 \"Kept Away\" (parent 1, hidden)\n",
        "  Surfaces:       \"Skin\" 1, 1 polygon without a surface\n"})
    EXPECT_NE(plain.out.find(line), std::string::npos) << "no line " << line << " in\n"
                                                       << plain.out;

  ProcessResult run = runModhost({"info", path, "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  json layers = json::parse(run.out)["layers"];
  EXPECT_EQ(layers[0]["hidden"], false);
  EXPECT_EQ(layers[0]["withoutSurface"], 1);
  EXPECT_EQ(layers[0]["selectionSets"], json::parse(R"({"Corner": 1})"));
  EXPECT_EQ(layers[1]["hidden"], true);
  EXPECT_EQ(layers[1]["parent"], 1);
  EXPECT_EQ(layers[1]["polygonCount"], 2);
  EXPECT_EQ(layers[1]["surfaces"], json::parse(R"({"Skin": 1})"));
  EXPECT_EQ(layers[1]["withoutSurface"], 1);
  EXPECT_EQ(layers[1]["withoutPart"], 2);
}

TEST(InfoCommand, FilesThatAreNoLwo2ObjectAreLoadErrors) {
  std::string directory = scratchDirectory();
  std::string example = readFile(examplePath());
  struct Case {
    const char* name;
    std::string bytes;
    const char* inMessage;
  };
  const Case cases[] = {
      {"empty.lwo", "", ""},
      {"text.lwo", "Just some text, not an IFF file at all\n", ""},
      {"old.lwo", std::string("FORM\0\0\0\x04LWOB", 12), "LWOB"},
      {"new.lwo", std::string("FORM\0\0\0\x04LWO3", 12), "LWO3"},
      {"truncated.lwo", example.substr(0, example.size() / 3), ""},
  };
  for (const Case& c : cases) {
    std::string path = directory + "/" + c.name;
    writeFile(path, c.bytes);
    ProcessResult run = runModhost({"info", path});
    EXPECT_EQ(run.exitCode, 3) << c.name << ": " << run.out;
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_EQ(run.err.rfind("modhost info: " + path, 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    EXPECT_NE(run.err.find(c.inMessage), std::string::npos) << run.err;
  }
  ProcessResult missing = runModhost({"info", directory + "/missing.lwo", "--json"});
  EXPECT_EQ(missing.exitCode, 3);
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err.find("missing.lwo"), std::string::npos);
}

}  // namespace
}  // namespace quorlex::test
