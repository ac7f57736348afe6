// With the call log off (as benchmarks and large objects run) the host keeps
// no calls, yet every command selects exactly what it selects with the log
// on, and makes the same host calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/about_run.h"
#include "support/module_run.h"

namespace quorlex_test {
namespace {

using Indices = std::vector<std::uint32_t>;

// One command, the selection it starts from and the menu choices it will be given. A case must
// alter the selection, or the comparison of the two runs would prove nothing; the test checks
// this.
struct OffCase {
  const char* server;
  Indices points;    // selected before the run
  Indices polygons;  // selected before the run
  std::vector<int> menuAnswers;
};

// googletest finds this by argument-dependent lookup and prints the server's name for a failed
// case instead of the raw bytes of the struct.
void PrintTo(const OffCase& c, std::ostream* os) { *os << c.server; }

// logged counts the calls kept and made counts the calls that happened. With the log off the first
// falls to 0 while the second must not change.
struct Outcome {
  modhost::Activation activation;
  Indices points;
  Indices polygons;
  std::size_t logged = 0;
  std::uint64_t made = 0;
};

// Each run builds its own cube and host, so nothing selected or logged in one can reach the other.
// The log is switched before the command starts, as the counts are to cover the whole run.
Outcome runWithLog(const OffCase& c, bool logOn) {
  ModuleRun run(cubeBuilder().build());
  for (std::uint32_t p : c.points) run.layer().setPointSelected(p, true);
  for (std::uint32_t p : c.polygons) run.layer().setPolygonSelected(p, true);
  run.settings().menuChoices.assign(c.menuAnswers.begin(), c.menuAnswers.end());
  run.host().calls().setEnabled(logOn);
  Outcome outcome;
  outcome.activation = run.run(c.server);
  outcome.points = run.selectedPoints();
  outcome.polygons = run.selectedPolygons();
  outcome.logged = run.calls().size();
  outcome.made = run.calls().made();
  return outcome;
}

class CallLogOff : public ::testing::TestWithParam<OffCase> {};

TEST_P(CallLogOff, SelectsAsWithTheLogOnAndKeepsNothing) {
  Outcome on = runWithLog(GetParam(), true);
  Outcome off = runWithLog(GetParam(), false);
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list of faults.
  ASSERT_TRUE(on.activation.faults.empty()) << on.activation.faults.front();
  EXPECT_TRUE(off.activation.faults.empty()) << off.activation.faults.front();
  EXPECT_EQ(off.activation.result, on.activation.result);
  EXPECT_EQ(off.activation.editErrors, on.activation.editErrors);
  EXPECT_EQ(off.activation.menus.size(), on.activation.menus.size());
  EXPECT_EQ(off.points, on.points);
  EXPECT_EQ(off.polygons, on.polygons);
  // Either list may differ: some commands change only points, others only polygons.
  EXPECT_TRUE(on.points != GetParam().points || on.polygons != GetParam().polygons)
      << "the case changes nothing";
  // Shows that the log really records when on; otherwise the 0 expected of the other run would
  // hold for a log that never works.
  EXPECT_GT(on.logged, 2u);
  EXPECT_EQ(off.logged, 0u);
  EXPECT_EQ(off.made, on.made);
}

// Selections chosen so that every command changes something; the cube's
// sets are "Top" {4,5,6,7}, "NegZ" {0,1,4,5}, "Diagonal" {0,2,6}.
INSTANTIATE_TEST_SUITE_P(SevenCommands, CallLogOff,
                         ::testing::Values(OffCase{kOdd, {}, {0, 2, 3, 5}, {}},
                                           OffCase{kEven, {}, {}, {}},
                                           OffCase{kPointsOfPolygons, {}, {1}, {}},
                                           OffCase{kPolygonsOfPoints, {3}, {}, {}},
                                           OffCase{kWithSurface, {}, {0}, {}},
                                           OffCase{kWithPart, {}, {1}, {}},
                                           // Two sets: "< All Sets >" chosen.
                                           OffCase{kWithSelectionSet, {0}, {}, {2}}));

TEST(CallLogOff, TheAboutPanelDrawsTheSameWithoutKeepingPanelCalls) {
  AboutRun on;
  on.panels().setKeys({quorlex::kEnterKey});
  ASSERT_EQ(on.runAbout(), 0);
  AboutRun off;
  // One switch on the host covers the panel calls too, so both lists are expected empty further
  // down. It is thrown before the panel opens.
  off.host().calls().setEnabled(false);
  off.panels().setKeys({quorlex::kEnterKey});
  ASSERT_EQ(off.runAbout(), 0);
  EXPECT_TRUE(off.outcome().faults.empty()) << off.outcome().faults.front();
  EXPECT_FALSE(on.panelCalls().empty());
  EXPECT_TRUE(off.panelCalls().empty());
  EXPECT_TRUE(off.host().calls().empty());
  // With no calls kept to compare, the drawn pixels are the evidence. Both pointers are asserted
  // before they are followed, and the framebuffers must then agree byte for byte.
  const modhost::PanelState* drawnOn = on.panels().lastDrawnPanel();
  const modhost::PanelState* drawnOff = off.panels().lastDrawnPanel();
  ASSERT_NE(drawnOn, nullptr);
  ASSERT_NE(drawnOff, nullptr);
  EXPECT_EQ(drawnOff->framebuffer.bytes(), drawnOn->framebuffer.bytes());
}

}  // namespace
}  // namespace quorlex_test
