// `modhost list`, `modhost --help` and the command-level errors, end to end.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "modhost_process.h"
#include "quorlex/server_names.h"
#include "test_module_path.h"

namespace quorlex::test {
namespace {

using nlohmann::json;

TEST(ListCommand, PrintsTheServersInTableOrderWithStartUp) {
  ProcessResult run = runModhost({"list", modulePath()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("Start-up: returned 4\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Servers:  8\n"), std::string::npos) << run.out;
  std::size_t at = 0;
  for (const char* name : kServerNames) {
    std::size_t found = run.out.find(name, at);
    ASSERT_NE(found, std::string::npos) << name << " missing or out of order:\n" << run.out;
    at = found;
  }
  // A row: class, name, user name, button name, selection kind.
  EXPECT_NE(run.out.find("CommandSequence  KZ-R_SelectWithPart"), std::string::npos);
  EXPECT_NE(run.out.find("KZ-R  Select With Same Part"), std::string::npos);
  EXPECT_NE(run.out.find("Sel With Part"), std::string::npos);
}

TEST(ListCommand, JsonHoldsEveryServerWithItsTags) {
  ProcessResult run = runModhost({"list", modulePath(), "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  json listed = json::parse(run.out);
  EXPECT_EQ(listed["module"], modulePath());
  EXPECT_EQ(listed["startup"], 4);
  ASSERT_EQ(listed["servers"].size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(listed["servers"][i]["name"], kServerNames[i]);
  const json& about = listed["servers"][0];
  EXPECT_EQ(about["class"], "CommandSequence");
  EXPECT_EQ(about["userName"], "KZ-R  Abourt Quorlex");
  EXPECT_EQ(about["buttonName"], "About Quorlex");
  EXPECT_TRUE(about["selection"].is_null());
  EXPECT_EQ(about["tags"].size(), 2u);
  const json& odd = listed["servers"][1];
  EXPECT_EQ(odd["class"], "MeshDataEdit");
  EXPECT_EQ(odd["selection"], "pol");
  EXPECT_EQ(odd["tags"][2], json::parse(R"({"code": 327680, "text": "pol"})"));
  EXPECT_EQ(listed["servers"][7]["selection"], "spnt");
}

TEST(ListCommand, AnotherModuleShowsItsOwnTableAndStartUp) {
  ProcessResult run = runModhost({"list", "--json", testModulePath("odd_vertex_map_types")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  json listed = json::parse(run.out);
  EXPECT_EQ(listed["startup"], 7);
  ASSERT_EQ(listed["servers"].size(), 1u);
  EXPECT_EQ(listed["servers"][0]["name"], "Test_AskOddTypes");
  EXPECT_EQ(listed["servers"][0]["buttonName"], "");
  ProcessResult names = runModhost({"list", testModulePath("crash"), "--names"});
  EXPECT_EQ(names.exitCode, 0) << names.err;
  EXPECT_EQ(names.out, "Test_WriteThroughNull\nTest_Abort\nTest_ExitThree\n");
}

TEST(ListCommand, AFileThatIsNoModuleIsALoadError) {
  std::string directory = scratchDirectory();
  writeFile(directory + "/text.so", "not a library\n");
  for (const std::string& path : {directory + "/text.so", directory + "/missing.so"}) {
    ProcessResult run = runModhost({"list", path});
    EXPECT_EQ(run.exitCode, 3) << path;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("modhost list: " + path + ": ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(path.find("missing") != std::string::npos ? "no such module file"
                                                                     : "not a loadable module"),
              std::string::npos)
        << run.err;
  }
}

// A mistyped module path, or a folder, is the same one line and exit code 3
// from every command that takes a module, before anything else is done.
TEST(ListCommand, AModuleThatCannotBeOpenedIsOneLineForEveryCommand) {
  std::string directory = scratchDirectory();
  for (const std::string& path : {directory + "/missing.so", directory}) {
    const std::string expected = path +
                                 ": no such module file; give the path of a "
                                 "Modeler plug-in module such as build/pluginServer.so\n";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"list", path},
          std::vector<std::string>{"run", path, "KZ-R_SelectWithSurface", examplePath()},
          std::vector<std::string>{"validate", path},
          std::vector<std::string>{"validate", path, examplePath(), "--json"}}) {
      ProcessResult run = runModhost(args);
      EXPECT_EQ(run.exitCode, 3) << args[0] << " " << path;
      EXPECT_EQ(run.out, "") << args[0] << " " << path;
      EXPECT_EQ(run.err, "modhost " + args[0] + ": " + expected) << args[0] << " " << path;
    }
  }
}

// The C maths library that this program runs with: a shared library of
// modhost's own word size, without a descriptor.
std::string mathsLibraryPath() {
  Dl_info info{};
  double (*cosine)(double) = &::cos;
  if (dladdr(reinterpret_cast<void*>(cosine), &info) == 0 || info.dli_fname == nullptr) return "";
  return info.dli_fname;
}

TEST(ListCommand, ALibraryWithoutADescriptorIsALoadError) {
  const std::string library = mathsLibraryPath();
  ASSERT_NE(library.find("libm.so"), std::string::npos) << library;
  ProcessResult run = runModhost({"list", library});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(run.err, "modhost list: " + library +
                         ": the module exports no _mod_descrip descriptor; is it a Modeler "
                         "plug-in module?\n");
}

TEST(Help, EveryCommandDocumentsItself) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> mentions;
  };
  const std::vector<Case> cases = {
      {{"--help"}, {"modhost info", "modhost list", "modhost run", "Exit codes", "0-based"}},
      {{"-h"}, {"modhost run MODULE SERVER [OBJECT]"}},
      {{"help", "run"}, {"--menu-choice"}},
      {{"info", "--help"}, {"OBJECT", "--json", "selectionSets", "Latin-1"}},
      {{"list", "--help"}, {"MODULE", "--json", "start-up"}},
      {{"run", "--help"},
       {"--layer", "--select-points", "--select-polygons", "--menu-choice", "< All Sets >",
        "--server-version", "--no-local", "--keys", "--png", "--trace", "--json", "\"menus\"",
        "\"panels\"", "\"edits\"", "\"faults\"", "not a terminal"}},
      // Help wins over anything else on the line.
      {{"run", "x", "--bogus", "--help"}, {"--menu-choice"}},
  };
  for (const Case& c : cases) {
    ProcessResult run = runModhost(c.args);
    EXPECT_EQ(run.exitCode, 0) << c.args[0] << " " << run.err;
    for (const std::string& text : c.mentions)
      EXPECT_NE(run.out.find(text), std::string::npos) << c.args[0] << " lacks " << text;
  }
}

TEST(Help, NoCommandOrAnUnknownOneIsAUsageError) {
  ProcessResult bare = runModhost({});
  EXPECT_EQ(bare.exitCode, 2);
  EXPECT_EQ(bare.out, "");
  EXPECT_NE(bare.err.find("modhost run MODULE SERVER"), std::string::npos);
  ProcessResult unknown = runModhost({"lsit", modulePath()});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_EQ(unknown.err,
            "modhost: unknown command \"lsit\" (did you mean \"list\"?); the commands are info, "
            "list, run, validate and view (see `modhost --help`)\n");
  for (const std::vector<std::string>& args : {std::vector<std::string>{"list"},
                                               {"list", "a", "b"},
                                               {"list", modulePath(), "--jsn"},
                                               {"info"},
                                               {"info", "--json=yes", "x.lwo"}}) {
    ProcessResult run = runModhost(args);
    EXPECT_EQ(run.exitCode, 2) << args.back();
    EXPECT_NE(run.err.find("--help`"), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace quorlex::test
