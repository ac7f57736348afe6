// Select With Same Surface and Same Part through the host.
#include <gtest/gtest.h>

#include "support/module_run.h"

namespace quorlex_test {
namespace {

using Indices = std::vector<std::uint32_t>;

// One quad per entry, tagged with `surface` and `part` (null: no tag).
struct Tagged {
  const char* surface;
  const char* part;
};

// The quads lie on the same four points and differ in nothing but their tags, so a quad's place in
// the list is its polygon index. A null skips the call and leaves the polygon untagged, which is
// not the same as an empty string: that one is set as a tag.
modhost::Object taggedQuads(const std::vector<Tagged>& quads, const Indices& selected) {
  modhost::ObjectBuilder b;
  b.layer(0, "Tagged");
  b.point(0, 0, 0);
  b.point(1, 0, 0);
  b.point(1, 1, 0);
  b.point(0, 1, 0);
  for (const Tagged& quad : quads) {
    b.polygon({0, 1, 2, 3});
    if (quad.surface != nullptr) b.surface(quad.surface);
    if (quad.part != nullptr) b.part(quad.part);
  }
  modhost::Object object = b.build();
  for (std::uint32_t p : selected) object.layers[0].setPolygonSelected(p, true);
  return object;
}

// `expected` is the whole selection after the run, the polygons of `selected` included, in
// ascending order because selectedPolygons() walks the indices upwards.
struct SameTagCase {
  const char* name;
  const char* server;
  std::vector<Tagged> quads;
  Indices selected;
  Indices expected;
};

void PrintTo(const SameTagCase& c, std::ostream* os) { *os << c.name; }

class SameTag : public ::testing::TestWithParam<SameTagCase> {};

TEST_P(SameTag, AddsPolygonsSharingATag) {
  const SameTagCase& c = GetParam();
  ModuleRun run(taggedQuads(c.quads, c.selected));
  modhost::Activation outcome = run.run(c.server);
  EXPECT_EQ(outcome.result, 0);
  EXPECT_TRUE(outcome.faults.empty());
  EXPECT_EQ(outcome.editErrors, std::vector<int>{0});
  EXPECT_EQ(run.selectedPolygons(), c.expected);
  // Two scans are due even when the first finds nothing selected, as in NothingSelected.
  EXPECT_EQ(run.calls().count("scanPolygons"), 2u);
}

// SurfaceShared and PartShared run on the same quads and differ by server: polygon 0 is A/P, so
// the surface server adds polygon 2 (A/Q) and the part server adds 1 (B/P) and 3 (C/P).
INSTANTIATE_TEST_SUITE_P(
    Cases, SameTag,
    ::testing::Values(
        SameTagCase{"NothingSelected", kWithSurface, {{"A", "P"}, {"A", "P"}}, {}, {}},
        SameTagCase{"SurfaceShared",
                    kWithSurface,
                    {{"A", "P"}, {"B", "P"}, {"A", "Q"}, {"C", "P"}},
                    {0},
                    {0, 2}},
        SameTagCase{"PartShared",
                    kWithPart,
                    {{"A", "P"}, {"B", "P"}, {"A", "Q"}, {"C", "P"}},
                    {0},
                    {0, 1, 3}},
        SameTagCase{"CaseDiffers", kWithSurface, {{"Wood", nullptr}, {"wood", nullptr}}, {0}, {0}},
        SameTagCase{"SelectedUntagged", kWithPart, {{"A", nullptr}, {"A", nullptr}}, {0}, {0}},
        SameTagCase{"UntaggedNeverSelected", kWithPart, {{"A", "P"}, {"A", nullptr}}, {0}, {0}},
        SameTagCase{"EmptyStringIsATag",
                    kWithSurface,
                    {{"", nullptr}, {"", nullptr}, {"x", nullptr}},
                    {0},
                    {0, 1}},
        SameTagCase{"RepeatedTagGatheredOnce",
                    kWithSurface,
                    {{"A", nullptr}, {"A", nullptr}, {"A", nullptr}, {"B", nullptr}},
                    {0, 1},
                    {0, 1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SameTagCalls, ReadsOnlyItsOwnTagType) {
  ModuleRun run(taggedQuads({{"A", "P"}, {"A", "P"}}, {0}));
  run.run(kWithSurface);
  for (const modhost::HostCall& call : run.calls().of("getPolygonTag"))
    EXPECT_EQ(call.args.at(1), "SURF");
  // A second ModuleRun has its own host and call log, so the SURF calls above are not among those
  // checked here.
  ModuleRun part(taggedQuads({{"A", "P"}, {"A", "P"}}, {0}));
  part.run(kWithPart);
  for (const modhost::HostCall& call : part.calls().of("getPolygonTag"))
    EXPECT_EQ(call.args.at(1), "PART");
}

TEST(SameTagCalls, NoSelectionAsksForNoTagInTheSecondScan) {
  ModuleRun run(taggedQuads({{"A", "P"}, {"A", "P"}}, {}));
  run.run(kWithSurface);
  EXPECT_EQ(run.calls().count("getPolygonTag"), 0u);
  EXPECT_EQ(run.calls().count("selectPolygon"), 0u);
}

TEST(SameTagLists, MoreThanTenNamesAllTakePart) {
  // 12 selected polygons with distinct names, each with an unselected twin.
  std::vector<Tagged> quads;
  // Tagged holds bare c_str() pointers, so `names` must be complete before the first is taken:
  // growth of the vector moves the strings, and a short one may keep its characters inside the
  // string object. It must also outlive the call of taggedQuads().
  std::vector<std::string> names;
  for (int i = 0; i < 12; ++i) names.push_back("Surface" + std::to_string(i));
  for (const std::string& name : names) quads.push_back({name.c_str(), nullptr});
  for (const std::string& name : names) quads.push_back({name.c_str(), nullptr});
  Indices selected, all;
  // Polygons i and i + 12 share a name: if the eleventh or twelfth name were lost, 22 or 23 would
  // stay unselected.
  for (std::uint32_t i = 0; i < 12; ++i) selected.push_back(i);
  for (std::uint32_t i = 0; i < 24; ++i) all.push_back(i);
  ModuleRun run(taggedQuads(quads, selected));
  run.run(kWithSurface);
  EXPECT_EQ(run.selectedPolygons(), all);
}

TEST(SameTagLists, SecondRunForgetsTheFirstRunsNames) {
  ModuleRun run(taggedQuads({{"A", nullptr}, {"A", nullptr}, {"B", nullptr}}, {0}));
  run.run(kWithSurface);
  EXPECT_EQ(run.selectedPolygons(), (Indices{0, 1}));
  // The module stays loaded between runs, so names it kept would show here: with A left over,
  // polygons 0 and 1 would come back beside 2.
  run.layer().selectAllPolygons(false);
  run.layer().setPolygonSelected(2, true);
  run.run(kWithSurface);
  EXPECT_EQ(run.selectedPolygons(), Indices{2});
}

TEST(SameTagErrors, FirstScanErrorSelectsNothingAndSkipsTheSecondScan) {
  ModuleRun run(taggedQuads({{"A", nullptr}, {"A", nullptr}}, {0}));
  run.settings().faults.scanErrorAfter = 1;
  run.settings().faults.scanError = 4;
  modhost::Activation outcome = run.run(kWithSurface);
  // The scan's error shows up as the error of the edit, not in the server's result.
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(outcome.editErrors, std::vector<int>{4});
  EXPECT_EQ(run.calls().count("scanPolygons"), 1u);
  EXPECT_EQ(run.selectedPolygons(), Indices{0});
}

TEST(SameTagErrors, SelectErrorEndsTheEditWithIt) {
  ModuleRun run(taggedQuads({{"A", nullptr}, {"A", nullptr}, {"A", nullptr}}, {0}));
  run.settings().faults.failSelectCall = 1;
  run.settings().faults.selectError = 6;
  modhost::Activation outcome = run.run(kWithSurface);
  EXPECT_EQ(outcome.editErrors, std::vector<int>{6});
  // Polygons 1 and 2 both share the tag, so a single call shows that the server stops at the
  // failure instead of trying the next.
  EXPECT_EQ(run.calls().count("selectPolygon"), 1u);
  EXPECT_EQ(run.selectedPolygons(), Indices{0});
}

}  // namespace
}  // namespace quorlex_test
