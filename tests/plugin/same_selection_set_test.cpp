// Select With Same Selection Set through the host, with its pop-up menu.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/module_run.h"

namespace quorlex_test {
namespace {

using Indices = std::vector<std::uint32_t>;
using Items = std::vector<std::string>;

// The cube's sets: "Top" {4,5,6,7}, "NegZ" {0,1,4,5}, "Diagonal" {0,2,6}.
ModuleRun cubeRun(Indices selectedPoints) {
  ModuleRun run(cubeBuilder().build());
  for (std::uint32_t p : selectedPoints) run.layer().setPointSelected(p, true);
  return run;
}

struct MenuCase {
  const char* name;
  Indices selected;
  std::vector<int> answers;  // scripted menu answers
  Items expectedItems;       // empty: no menu
  Indices expected;
};

void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

class SameSelectionSet : public ::testing::TestWithParam<MenuCase> {};

TEST_P(SameSelectionSet, AddsThePointsOfTheChosenSets) {
  const MenuCase& c = GetParam();
  ModuleRun run = cubeRun(c.selected);
  run.settings().menuChoices.assign(c.answers.begin(), c.answers.end());
  modhost::Activation outcome = run.run(kWithSelectionSet);
  EXPECT_EQ(outcome.result, 0);
  EXPECT_TRUE(outcome.faults.empty()) << outcome.faults.front();
  EXPECT_EQ(outcome.editErrors, std::vector<int>{0});
  if (c.expectedItems.empty()) {
    EXPECT_TRUE(outcome.menus.empty());
  } else {
    ASSERT_EQ(outcome.menus.size(), 1u);
    EXPECT_EQ(outcome.menus[0].title, "Selection Sets");
    EXPECT_EQ(outcome.menus[0].items, c.expectedItems);
  }
  EXPECT_EQ(run.selectedPoints(), c.expected);
}

// Point 1 lies only in NegZ, point 4 in Top and NegZ: NegZ is found first.
const Items kNegZTopAll{"NegZ", "Top", "< All Sets >"};

INSTANTIATE_TEST_SUITE_P(
    Cases, SameSelectionSet,
    ::testing::Values(MenuCase{"NoSelectedPoint", {}, {}, {}, {}},
                      MenuCase{"SelectedPointInNoSet", {3}, {}, {}, {3}},
                      MenuCase{"OneSetNoMenu", {7}, {}, {}, {4, 5, 6, 7}},
                      MenuCase{"ChooseSecondItem", {1, 4}, {1}, kNegZTopAll, {1, 4, 5, 6, 7}},
                      MenuCase{"ChooseFirstItem", {1, 4}, {0}, kNegZTopAll, {0, 1, 4, 5}},
                      MenuCase{"ChooseAllSets", {1, 4}, {2}, kNegZTopAll, {0, 1, 4, 5, 6, 7}},
                      MenuCase{"MenuClosed", {1, 4}, {-1}, kNegZTopAll, {1, 4}},
                      MenuCase{"AnswerPastTheMenu", {1, 4}, {3}, kNegZTopAll, {1, 4}},
                      MenuCase{"AnswerBelowMinusOne", {1, 4}, {-2}, kNegZTopAll, {1, 4}},
                      // Sets met through several points are listed once, in discovery order.
                      MenuCase{"SetsListedOnce",
                               {4, 5},
                               {2},
                               Items{"Top", "NegZ", "< All Sets >"},
                               {0, 1, 4, 5, 6, 7}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SameSelectionSetCalls, MenuIsBuiltAndTornDownInOrder) {
  ModuleRun run = cubeRun({1, 4});
  run.settings().menuChoices = {2};
  run.run(kWithSelectionSet);
  std::vector<std::string> menuOps;
  for (const modhost::HostCall& call : run.calls().calls())
    if (call.op == "globalLookup" || call.op.find("Menu") != std::string::npos ||
        call.op.find("Panel") != std::string::npos)
      menuOps.push_back(call.toString());
  EXPECT_EQ(menuOps, (std::vector<std::string>{
                         "globalLookup(\"Scene Objects 4\", 0) -> record",
                         "globalLookup(\"ContextMenuServices\", 0) -> record",
                         "globalLookup(\"LWPanelServices\", 0) -> record",
                         "createPanel(\"Selection Sets\") -> panel 1",
                         "createMenu(18, 200, null) -> menu 1",
                         "deployMenu(menu, panel, 0) -> 2",
                         "destroyMenu(menu)",
                         "destroyPanel(panel 1)",
                     }));
}

TEST(SameSelectionSetCalls, ThreeCallsPerSelectedPointAndSet) {
  ModuleRun run = cubeRun({1, 4});
  run.settings().menuChoices = {2};
  run.run(kWithSelectionSet);
  // Two selected points, three sets, all in the first scan.
  EXPECT_EQ(run.calls().count("vertexMapName"), 6u);
  EXPECT_GE(run.calls().count("getVertexMapValue"), 6u);
  // Each unselected point of a used set is selected once, by its first set.
  EXPECT_EQ(run.indicesOf("selectPoint"), (Indices{0, 5, 6, 7}));
  // The second scan makes maps current by handle only.
  auto maps = run.calls().of("selectVertexMap");
  std::size_t byHandle = std::count_if(maps.begin(), maps.end(), [](const auto& call) {
    return call.args[0] != "null" && call.args[2] == "null";
  });
  EXPECT_GT(byHandle, 0u);
}

TEST(SameSelectionSetErrors, FirstScanErrorShowsNoMenu) {
  ModuleRun run = cubeRun({1, 4});
  run.settings().faults.scanErrorAfter = 0;
  run.settings().faults.scanError = 3;
  modhost::Activation outcome = run.run(kWithSelectionSet);
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(outcome.editErrors, std::vector<int>{3});
  EXPECT_TRUE(outcome.menus.empty());
  EXPECT_EQ(run.selectedPoints(), (Indices{1, 4}));
}

TEST(SameSelectionSetErrors, SelectErrorEndsTheEditWithIt) {
  ModuleRun run = cubeRun({7});
  run.settings().faults.failSelectCall = 1;
  run.settings().faults.selectError = 8;
  modhost::Activation outcome = run.run(kWithSelectionSet);
  EXPECT_EQ(outcome.editErrors, std::vector<int>{8});
  EXPECT_EQ(run.calls().count("selectPoint"), 1u);
  EXPECT_EQ(run.selectedPoints(), Indices{7});
}

TEST(SameSelectionSetErrors, MissingGlobalsNeverCrash) {
  struct MissingCase {
    const char* global;
    Indices expected;
  };
  const MissingCase cases[] = {
      {"Scene Objects 4", {1, 4}},      // no sets at all
      {"ContextMenuServices", {1, 4}},  // as a menu closed without a choice
      {"LWPanelServices", {1, 4}},
  };
  for (const MissingCase& c : cases) {
    ModuleRun run = cubeRun({1, 4});
    run.settings().faults.missingGlobals = {c.global};
    run.settings().menuChoices = {2};
    modhost::Activation outcome = run.run(kWithSelectionSet);
    EXPECT_EQ(outcome.result, 0) << c.global;
    EXPECT_TRUE(outcome.faults.empty()) << c.global;
    EXPECT_EQ(outcome.editErrors, std::vector<int>{0}) << c.global;
    EXPECT_TRUE(outcome.menus.empty()) << c.global;
    EXPECT_EQ(run.selectedPoints(), c.expected) << c.global;
  }
}

// A host that gives no panel, no menu or no GlobalLookup at all: the run
// ends as after a menu closed without a choice (or, with no lookup, finds
// no set), the selection as it was and nothing left open.
TEST(SameSelectionSetErrors, NoPanelNoMenuOrNoLookupChangesNothing) {
  struct HostCase {
    const char* name;
    Indices selected;
    std::vector<std::string> menuOps;  // the menu and panel calls made
  };
  const HostCase cases[] = {
      {"no panel", {1, 4}, {"createPanel"}},
      {"no menu", {1, 4}, {"createPanel", "createMenu", "destroyPanel"}},
      {"no GlobalLookup, two sets", {1, 4}, {}},
      {"no GlobalLookup, one set", {7}, {}},
  };
  for (const HostCase& c : cases) {
    SCOPED_TRACE(c.name);
    ModuleRun run = cubeRun(c.selected);
    run.settings().menuChoices = {2};
    run.host().panels().settings().refuseCreatePanel = std::string(c.name) == "no panel";
    run.settings().faults.noMenu = std::string(c.name) == "no menu";
    modhost::ActivationRequest request;
    request.nullGlobalLookup = std::string(c.name).rfind("no GlobalLookup", 0) == 0;
    modhost::Activation outcome = run.run(kWithSelectionSet, request);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_TRUE(outcome.faults.empty()) << outcome.faults.front();
    EXPECT_EQ(outcome.editErrors, std::vector<int>{0});
    EXPECT_TRUE(outcome.menus.empty());
    EXPECT_EQ(run.selectedPoints(), c.selected);
    std::vector<std::string> menuOps;
    for (const modhost::HostCall& call : run.calls().calls())
      if (call.op.find("Menu") != std::string::npos || call.op.find("Panel") != std::string::npos)
        menuOps.push_back(call.op);
    EXPECT_EQ(menuOps, c.menuOps);
    if (request.nullGlobalLookup) {
      EXPECT_EQ(run.calls().count("globalLookup"), 0u);
      EXPECT_EQ(run.calls().count("vertexMapName"), 0u);
    }
  }
}

TEST(SameSelectionSetLists, NextRunStartsWithEmptyLists) {
  ModuleRun run = cubeRun({1, 4});
  run.settings().menuChoices = {-1};
  run.run(kWithSelectionSet);
  run.layer().selectAllPoints(false);
  run.layer().setPointSelected(2, true);  // only in Diagonal
  modhost::Activation outcome = run.run(kWithSelectionSet);
  EXPECT_TRUE(outcome.menus.empty());
  EXPECT_EQ(run.selectedPoints(), (Indices{0, 2, 6}));
}

TEST(SameSelectionSetObjects, NoSelectionSetsInTheObject) {
  ModuleRun run(quadStrip(2));
  run.layer().setPointSelected(0, true);
  modhost::Activation outcome = run.run(kWithSelectionSet);
  EXPECT_EQ(outcome.editErrors, std::vector<int>{0});
  EXPECT_EQ(run.calls().count("vertexMapName"), 0u);
  EXPECT_EQ(run.selectedPoints(), Indices{0});
}

// Sets dense enough for the host's table of entries by point, beside one
// it searches, over 802 points: the command selects what a walk of the
// sets finds.
TEST(SameSelectionSetObjects, DenseAndSparseSetsOnALargeLayer) {
  modhost::Object object = quadStrip(400);
  const std::size_t points = object.layers[0].pointCount();
  struct Set {
    const char* name;
    bool (*holds)(std::uint32_t point);
  };
  const Set sets[] = {
      {"Threes", [](std::uint32_t p) { return p % 3 == 0; }},
      {"Block", [](std::uint32_t p) { return p >= 63 && p < 129; }},
      {"Few", [](std::uint32_t p) { return p == 5 || p == 64 || p == 799; }},
      {"Far", [](std::uint32_t p) { return p > 700 && p % 2 == 1; }},
  };
  for (const Set& set : sets) {
    std::size_t map = object.declareVertexMap(modhost::kPick, set.name, 0);
    for (std::uint32_t p = 0; p < points; ++p)
      if (set.holds(p)) object.mapValues(object.layers[0], map).set(p, nullptr, 0);
  }
  ModuleRun run(std::move(object));
  // 64 is in Block and Few, 799 in Few and Far; no selected point is in Threes.
  run.layer().setPointSelected(64, true);
  run.layer().setPointSelected(799, true);
  run.settings().menuChoices = {3};  // < All Sets >
  modhost::Activation outcome = run.run(kWithSelectionSet);
  EXPECT_TRUE(outcome.faults.empty()) << outcome.faults.front();
  ASSERT_EQ(outcome.menus.size(), 1u);
  EXPECT_EQ(outcome.menus[0].items, (Items{"Block", "Few", "Far", "< All Sets >"}));
  Indices expected;
  for (std::uint32_t p = 0; p < points; ++p)
    if (sets[1].holds(p) || sets[2].holds(p) || sets[3].holds(p)) expected.push_back(p);
  EXPECT_EQ(run.selectedPoints(), expected);
}

}  // namespace
}  // namespace quorlex_test
