// `modhost run --guard-records`: the records handed to the module placed
// against inaccessible memory, so that a module reading past one crashes
// there and the crash report names the record, the item and the operation
// (the hostile modules are tests/modules/reads_*); our own module, which
// reads inside its records, runs as it does without the option.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modhost_process.h"
#include "test_module_path.h"

namespace quorlex::test {
namespace {

struct GuardCase {
  const char* module;  // a test module's name, or "" for our own
  const char* server;
  const char* side;
  int exitCode;
  std::vector<std::string> messages;  // on standard error, in order
  std::vector<std::string> options = {};
};

TEST(RunGuardRecords, ACrashNamesTheRecordReadPast) {
  const std::vector<GuardCase> cases = {
      {"reads_past_point_list",
       "Fixture_SelectAll",
       "end",
       1,
       {"modhost run: crash: the activation of Fixture_SelectAll",
        "modhost run: crash: the module touched item 4 of PolygonInfo.points (4 items), past its "
        "end, handed out by scanPolygons\n",
        "modhost run: crash: last host call (3 calls made): scanPolygons"}},
      {"reads_before_point_list",
       "Fixture_SelectAll",
       "start",
       1,
       {"modhost run: crash: the activation of Fixture_SelectAll",
        "modhost run: crash: the module touched item -1 of PolygonInfo.points (4 items), before "
        "its "
        "start, handed out by scanPolygons\n"}},
      {"reads_past_tag",
       "Fixture_SelectAll",
       "end",
       1,
       {"modhost run: crash: the module touched byte 6 of the tag string \"Brick\" (6 bytes), past "
        "its end, handed out by getPolygonTag\n",
        "modhost run: crash: last host call (4 calls made): getPolygonTag"}},
      {"reads_past_polygon_info",
       "Fixture_SelectAll",
       "end",
       1,
       {"modhost run: crash: the module touched word 6 of PolygonInfo (6 words), past its end, "
        "handed out by scanPolygons\n"}},
      // Our own module reads tags, point lists and info records inside
      // their bounds, from either side.
      {"", "KZ-R_SelectWithSurface", "end", 0, {}},
      {"", "KZ-R_SelectWithSurface", "start", 0, {}},
      {"", "KZ-R_SelectPolygonsOfPoints", "end", 0, {}},
      // Its menu of the selection sets, read from the vertex-map names.
      {"",
       "KZ-R_SelectWithSelectionSet",
       "start",
       0,
       {},
       {"--select-points", "0", "--menu-choice", "0"}},
  };
  for (const GuardCase& c : cases) {
    const std::string module = *c.module != 0 ? testModulePath(c.module) : modulePath();
    SCOPED_TRACE(std::string(*c.module != 0 ? c.module : "our module") + " --guard-records " +
                 c.side);
    std::vector<std::string> args = {
        "run", module, c.server, examplePath(), "--select-polygons", "0", "--guard-records",
        c.side};
    args.insert(args.end(), c.options.begin(), c.options.end());
    ProcessResult run = runModhost(args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    std::size_t at = 0;
    for (const std::string& message : c.messages) {
      std::size_t found = run.err.find(message, at);
      EXPECT_NE(found, std::string::npos) << "\"" << message << "\" in order in:\n" << run.err;
      if (found != std::string::npos) at = found + message.size();
    }
    if (c.exitCode == 0) {
      EXPECT_EQ(run.err, "");
      EXPECT_NE(run.out.find("Faults:   none"), std::string::npos) << run.out;
    }
  }
}

TEST(RunGuardRecords, TheCrashAsJsonNamesTheRecord) {
  ProcessResult run =
      runModhost({"run", testModulePath("reads_past_point_list"), "Fixture_SelectAll",
                  examplePath(), "--guard-records", "end", "--json"});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(run.out.find("\"guardedRecord\":\"the module touched item 4 of PolygonInfo.points (4 "
                         "items), past its end, handed out by scanPolygons\""),
            std::string::npos)
      << run.out;
}

TEST(RunGuardRecords, ASideThatIsNeitherEndNorStartIsAUsageError) {
  ProcessResult run = runModhost(
      {"run", modulePath(), "KZ-R_SelectWithSurface", examplePath(), "--guard-records", "both"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("--guard-records takes end or start"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace quorlex::test
