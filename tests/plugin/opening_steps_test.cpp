// What every activation does before its own work: the version test, the
// local record, and the edit-begin result.
#include <gtest/gtest.h>

#include "support/module_run.h"

namespace quorlex_test {
namespace {

// The host calls an activation made between "activate" and "return".
std::vector<std::string> callsInside(ModuleRun& run) {
  // The log runs from "activate" to "return", so one entry is cut from both ends; a log of just
  // those two gives an empty list.
  std::vector<std::string> ops = run.calls().ops();
  return std::vector<std::string>(ops.begin() + 1, ops.end() - 1);
}

// readsLocal is false for the one server that still runs on a null local record; the tests about
// local records and edits skip it.
struct ServerCase {
  const char* server;
  int version;  // the class's version
  bool readsLocal;
};

const ServerCase kServers[] = {
    {kAbout, 3, false},
    {kOdd, 4, true},
    {kEven, 4, true},
    {kPointsOfPolygons, 3, true},
    {kPolygonsOfPoints, 3, true},
    {kWithSurface, 3, true},
    {kWithPart, 3, true},
    {kWithSelectionSet, 3, true},
};

TEST(OpeningSteps, WrongVersionsGiveOneWithNoHostCall) {
  for (const ServerCase& c : kServers) {
    // Both 3 and 4 are in the list, so a server of version 3 is also tried with 4 and one of
    // version 4 with 3.
    for (int version : {0, 2, 3, 4, 5, -1, 1000}) {
      if (version == c.version) continue;
      ModuleRun run(cubeBuilder().selectPoints({1, 4}).selectPolygons({0}).build());
      // The local record is the right one for the class, so the result 1 can come from the version
      // alone.
      modhost::Activation outcome = run.run(c.server, {version, modhost::LocalRecord::kForClass});
      EXPECT_EQ(outcome.result, 1) << c.server << " version " << version;
      EXPECT_TRUE(callsInside(run).empty()) << c.server << " version " << version;
    }
  }
}

TEST(OpeningSteps, NullLocalGivesThreeWithNoHostCall) {
  for (const ServerCase& c : kServers) {
    if (!c.readsLocal) continue;
    ModuleRun run(cubeBuilder().selectPoints({1, 4}).selectPolygons({0}).build());
    // With no version given, the result 3 rather than 1 shows that the version test passed and the
    // null record ended the run.
    modhost::Activation outcome = run.run(c.server, {std::nullopt, modhost::LocalRecord::kNull});
    EXPECT_EQ(outcome.result, 3) << c.server;
    EXPECT_TRUE(callsInside(run).empty()) << c.server;
  }
}

TEST(OpeningSteps, NoEditGivesThreeAndLeavesTheMeshAlone) {
  for (const ServerCase& c : kServers) {
    if (!c.readsLocal) continue;
    ModuleRun run(cubeBuilder().selectPoints({4}).selectPolygons({0, 1}).build());
    run.settings().faults.noEdit = true;
    modhost::Activation outcome = run.run(c.server);
    EXPECT_EQ(outcome.result, 3) << c.server;
    // editErrors holds what edits were ended with; it stays empty because no edit was begun, so
    // done must not be called.
    EXPECT_TRUE(outcome.editErrors.empty()) << c.server;
    EXPECT_TRUE(outcome.faults.empty()) << c.server;
    // A server may clear a selection or look things up before it asks for the edit, so these four
    // calls are allowed; a scan or a select call here would fail the test.
    for (const std::string& op : callsInside(run))
      EXPECT_TRUE(op == "beginEdit" || op == "evaluate" || op == "globalLookup" ||
                  op == "countVertexMaps")
          << c.server << " called " << op << " without an edit";
  }
}

TEST(OpeningSteps, SelectionServersEndTheirOneEditOnce) {
  for (const ServerCase& c : kServers) {
    if (!c.readsLocal) continue;
    ModuleRun run(cubeBuilder().selectPoints({4}).selectPolygons({0, 1}).build());
    // Point 4 lies in two of the cube's selection sets, so that server opens its menu and needs an
    // answer; 0 takes the first item.
    run.settings().menuChoices = {0};
    modhost::Activation outcome = run.run(c.server);
    EXPECT_EQ(outcome.result, 0) << c.server;
    EXPECT_EQ(run.calls().count("beginEdit"), 1u) << c.server;
    EXPECT_EQ(outcome.editErrors.size(), 1u) << c.server;
    EXPECT_TRUE(outcome.faults.empty()) << c.server;
  }
}

TEST(OpeningSteps, AboutRunsWithANullLocalRecord) {
  ModuleRun run(quadStrip(1));
  EXPECT_EQ(run.run(kAbout, {3, modhost::LocalRecord::kNull}).result, 0);
}

}  // namespace
}  // namespace quorlex_test
