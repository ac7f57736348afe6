// Points of Polygons and Polygons of Points through the host.
#include <gtest/gtest.h>

#include "support/module_run.h"

namespace quorlex_test {
namespace {

using Indices = std::vector<std::uint32_t>;

// Points 0-5 make two quads sharing the edge 2-3; point 6 lies in no
// polygon; polygon 2 has no points.
modhost::Object twoQuadsAndStrays() {
  modhost::ObjectBuilder b;
  b.layer(0, "Pair");
  for (int i = 0; i < 7; ++i) b.point(float(i), 0, 0);
  b.polygon({0, 1, 3, 2});
  b.polygon({2, 3, 5, 4});
  b.polygon({});
  return b.build();
}

struct ConversionCase {
  const char* name;
  const char* server;
  Indices points;
  Indices polygons;
  Indices expectedPoints;
  Indices expectedPolygons;
};

void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

class SelectionConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(SelectionConversion, ReplacesTheTargetSelection) {
  const ConversionCase& c = GetParam();
  ModuleRun run(twoQuadsAndStrays());
  for (std::uint32_t p : c.points) run.layer().setPointSelected(p, true);
  for (std::uint32_t p : c.polygons) run.layer().setPolygonSelected(p, true);
  modhost::Activation outcome = run.run(c.server);
  EXPECT_EQ(outcome.result, 0);
  EXPECT_TRUE(outcome.faults.empty());
  EXPECT_EQ(run.selectedPoints(), c.expectedPoints);
  EXPECT_EQ(run.selectedPolygons(), c.expectedPolygons);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SelectionConversion,
    ::testing::Values(
        // Points of the selected polygons replace the point selection; the
        // polygon selection stays.
        ConversionCase{"PointsNoPolygon", kPointsOfPolygons, {1, 6}, {}, {}, {}},
        ConversionCase{"PointsOfOne", kPointsOfPolygons, {4, 6}, {0}, {0, 1, 2, 3}, {0}},
        ConversionCase{"PointsOfBoth", kPointsOfPolygons, {}, {0, 1}, {0, 1, 2, 3, 4, 5}, {0, 1}},
        ConversionCase{"PointsOfEmptyPolygon", kPointsOfPolygons, {}, {2}, {}, {2}},
        // Polygons with a selected point replace the polygon selection; the
        // point selection stays.
        ConversionCase{"PolygonsNoPoint", kPolygonsOfPoints, {}, {0, 1}, {}, {}},
        ConversionCase{"PolygonsOfSharedPoint", kPolygonsOfPoints, {3}, {2}, {3}, {0, 1}},
        ConversionCase{"PolygonsOfLastPoint", kPolygonsOfPoints, {5}, {0}, {5}, {1}},
        ConversionCase{"PolygonsOfStrayPoint", kPolygonsOfPoints, {6}, {0}, {6}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SelectionConversionCalls, ClearsFirstThenScansOnce) {
  ModuleRun run(twoQuadsAndStrays());
  run.layer().setPolygonSelected(0, true);
  run.layer().setPolygonSelected(1, true);
  run.run(kPointsOfPolygons);
  EXPECT_EQ(run.calls().ops()[1], "evaluate");
  EXPECT_EQ(run.calls()[1].args, std::vector<std::string>{"\"SEL_POINT CLEAR\""});
  EXPECT_EQ(run.calls()[2].op, "beginEdit");
  EXPECT_EQ(run.calls().count("scanPolygons"), 1u);
  // Shared points 2 and 3 get one call from each polygon.
  EXPECT_EQ(run.indicesOf("selectPoint"), (Indices{0, 1, 3, 2, 2, 3, 5, 4}));
}

TEST(SelectionConversionCalls, PointInfoAskedUntilFirstSelectedPoint) {
  struct InfoCase {
    Indices points;
    Indices expectedInfo;
  };
  // Polygon 0 is 0,1,3,2; polygon 1 is 2,3,5,4.
  const InfoCase cases[] = {
      {{0}, {0, 2, 3, 5, 4}},  // polygon 0 at once; polygon 1 asks all
      {{2}, {0, 1, 3, 2, 2}},  // polygon 0's last point, polygon 1's first
      {{}, {0, 1, 3, 2, 2, 3, 5, 4}},
  };
  for (const InfoCase& c : cases) {
    ModuleRun run(twoQuadsAndStrays());
    for (std::uint32_t p : c.points) run.layer().setPointSelected(p, true);
    run.run(kPolygonsOfPoints);
    EXPECT_EQ(run.calls()[1].args, std::vector<std::string>{"\"SEL_POLYGON CLEAR\""});
    EXPECT_EQ(run.indicesOf("getPointInfo"), c.expectedInfo);
  }
}

TEST(SelectionConversionErrors, SelectErrorsFollowEachCallbacksRule) {
  // Points: select errors are ignored, the edit ends with 0.
  ModuleRun points(twoQuadsAndStrays());
  points.layer().setPolygonSelected(0, true);
  points.settings().faults.failSelectCall = 1;
  EXPECT_EQ(points.run(kPointsOfPolygons).editErrors, std::vector<int>{0});
  EXPECT_EQ(points.selectedPoints(), (Indices{1, 2, 3}));
  // Polygons: the error goes back through the scan to done, which discards.
  ModuleRun polygons(twoQuadsAndStrays());
  polygons.layer().setPointSelected(3, true);
  polygons.settings().faults.failSelectCall = 2;
  polygons.settings().faults.selectError = 9;
  modhost::Activation outcome = polygons.run(kPolygonsOfPoints);
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(outcome.editErrors, std::vector<int>{9});
  EXPECT_EQ(polygons.selectedPolygons(), Indices{});
}

TEST(SelectionConversionErrors, NoEditLeavesTheClearedSelectionCleared) {
  ModuleRun run(twoQuadsAndStrays());
  run.layer().setPointSelected(6, true);
  run.layer().setPolygonSelected(0, true);
  run.settings().faults.noEdit = true;
  EXPECT_EQ(run.run(kPointsOfPolygons).result, 3);
  EXPECT_EQ(run.selectedPoints(), Indices{});
  EXPECT_EQ(run.selectedPolygons(), Indices{0});
  EXPECT_EQ(run.calls().count("scanPolygons"), 0u);
}

}  // namespace
}  // namespace quorlex_test
