// Every Other Polygon through the host: positions kept, calls made.
#include <gtest/gtest.h>

#include "support/module_run.h"

namespace quorlex_test {
namespace {

using Indices = std::vector<std::uint32_t>;

// One row of the table. expectedCalls lists the polygons that get a call whether it sets or clears
// them, so it can be longer than expectedSelected.
struct EveryOtherCase {
  const char* name;
  std::uint32_t polygons;
  Indices selected;
  const char* server;
  Indices expectedSelected;
  Indices expectedCalls;  // polygons that get a selectPolygon call, in order
};

void PrintTo(const EveryOtherCase& c, std::ostream* os) { *os << c.name; }

class EveryOtherPolygon : public ::testing::TestWithParam<EveryOtherCase> {};

TEST_P(EveryOtherPolygon, KeepsEveryOtherProcessedPolygon) {
  const EveryOtherCase& c = GetParam();
  // The strip starts with exactly c.selected selected; an empty list exercises the path where all
  // polygons are processed.
  ModuleRun run(quadStrip(c.polygons, c.selected));
  modhost::Activation outcome = run.run(c.server);
  EXPECT_EQ(outcome.result, 0);
  // The streamed text is evaluated only when the expectation fails, so front() is not reached on
  // an empty fault list.
  EXPECT_TRUE(outcome.faults.empty()) << outcome.faults.front();
  EXPECT_EQ(run.selectedPolygons(), c.expectedSelected);
  EXPECT_EQ(run.indicesOf("selectPolygon"), c.expectedCalls);
  EXPECT_EQ(outcome.editErrors, std::vector<int>{0});
}

// Positions count processed polygons from 0: Odd keeps positions 1, 3 and so on, Even keeps 0, 2,
// 4. With {0, 2, 3} selected, polygon 2 is at position 1 and polygon 3 at position 2, so Odd
// leaves {2} and Even leaves {0, 3}. With nothing selected, every polygon is processed and
// position equals index.
INSTANTIATE_TEST_SUITE_P(
    Cases, EveryOtherPolygon,
    ::testing::Values(EveryOtherCase{"EmptyMeshOdd", 0, {}, kOdd, {}, {}},
                      EveryOtherCase{"OneSelectedOdd", 3, {1}, kOdd, {}, {1}},
                      EveryOtherCase{"OneSelectedEven", 3, {1}, kEven, {1}, {1}},
                      EveryOtherCase{"TwoSelectedOdd", 4, {0, 1}, kOdd, {1}, {0, 1}},
                      EveryOtherCase{"TwoSelectedEven", 4, {0, 1}, kEven, {0}, {0, 1}},
                      EveryOtherCase{"NoneSelectedOdd", 5, {}, kOdd, {1, 3}, {0, 1, 2, 3, 4}},
                      EveryOtherCase{"NoneSelectedEven", 5, {}, kEven, {0, 2, 4}, {0, 1, 2, 3, 4}},
                      // P1 unselected between selected ones: it gets no call and does not
                      // advance the positions.
                      EveryOtherCase{"MixedOdd", 4, {0, 2, 3}, kOdd, {2}, {0, 2, 3}},
                      EveryOtherCase{"MixedEven", 4, {0, 2, 3}, kEven, {0, 3}, {0, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EveryOtherPolygonCalls, CountsThenScansThenEndsOnce) {
  ModuleRun run(quadStrip(3, {0, 2}));
  run.run(kOdd);
  const modhost::CallLog& calls = run.calls();
  EXPECT_EQ(calls.ops(),
            (std::vector<std::string>{"activate", "beginEdit", "countPolygons", "scanPolygons",
                                      "selectPolygon", "selectPolygon", "done", "return"}));
  EXPECT_EQ(calls[1].args, (std::vector<std::string>{"0", "0", "0x8002"}));
  EXPECT_EQ(calls[2].args, (std::vector<std::string>{"1", "1"}));
  EXPECT_EQ(calls[2].result, "2");
  EXPECT_EQ(calls[3].args, std::vector<std::string>{"1"});
  // The second argument is the new state: polygon 0 at position 0 is cleared, polygon 2 at
  // position 1 is kept by a call with 1 although it was selected already.
  EXPECT_EQ(calls.of("selectPolygon")[0].args, (std::vector<std::string>{"polygon 0", "0"}));
  EXPECT_EQ(calls.of("selectPolygon")[1].args, (std::vector<std::string>{"polygon 2", "1"}));
  EXPECT_EQ(calls.of("done")[0].args, (std::vector<std::string>{"0", "0"}));
}

// The host's facts of the same run agree with its log, with the call log
// off as with it on; and an injected fault shows in them.
TEST(EveryOtherPolygonCalls, FactsAgreeWithTheLog) {
  using modhost::HostOp;
  for (bool logged : {true, false}) {
    ModuleRun run(quadStrip(3, {0, 2}));
    // The log must be switched off before the run, since the facts compared below come from that
    // one activation.
    run.host().calls().setEnabled(logged);
    const modhost::HostFacts facts = run.run(kOdd).facts;
    EXPECT_EQ(facts.callsOf(HostOp::kBeginEdit), 1u);
    EXPECT_EQ(facts.callsOf(HostOp::kCountPolygons), 1u);
    EXPECT_EQ(facts.callsOf(HostOp::kScanPolygons), 1u);
    EXPECT_EQ(facts.callsOf(HostOp::kSelectPolygon), 2u);
    EXPECT_EQ(facts.callsOf(HostOp::kDone), 1u);
    // 1 + 1 + 1 + 2 + 1 from the five counts above; the log's "activate" and "return" entries are
    // not host calls.
    EXPECT_EQ(facts.hostCalls(), 6u);
    EXPECT_EQ(facts.editsBegun, 1u);
    EXPECT_EQ(facts.editErrors, std::vector<int>{0});
    EXPECT_EQ(facts.scans, 1u);
    // The scan visits all three polygons, and the unselected one is passed over without a select
    // call, hence 3 elements but 2 calls.
    EXPECT_EQ(facts.scanElements, 3u);
    EXPECT_EQ(facts.selectCalls, 2u);
    EXPECT_EQ(facts.selectionsChanged, 2u);
    EXPECT_FALSE(facts.faulted());
    EXPECT_EQ(facts.scanFaultsHit + facts.selectFaultsHit, 0u);
  }
  ModuleRun run(quadStrip(4));
  run.settings().faults.scanErrorAfter = 2;
  const modhost::HostFacts facts = run.run(kOdd).facts;
  EXPECT_EQ(facts.scanFaultsHit, 1u);
  EXPECT_EQ(facts.scansFailed, 1u);
  EXPECT_EQ(facts.scanElements, 2u);
}

// Each run starts from its own parity and the selection it finds.
TEST(EveryOtherPolygonRuns, SecondRunStartsAfresh) {
  struct Sequence {
    Indices selected;
    std::vector<const char*> servers;
    Indices expected;
  };
  // In the first row, run one clears polygon 1 and run two finds nothing selected, so it processes
  // all five and keeps 1 and 3. Parity carried over from the single polygon of run one would give
  // {0, 2, 4} instead.
  const Sequence sequences[] = {
      {{1}, {kOdd, kOdd}, {1, 3}},  // nothing left, so all polygons
      {{0, 1, 2, 3}, {kOdd}, {1, 3}},
      {{0, 1, 2, 3}, {kOdd, kOdd}, {3}},
      {{0, 1, 2, 3}, {kOdd, kEven}, {1}},
  };
  for (const Sequence& sequence : sequences) {
    // One ModuleRun serves the whole sequence, so each server finds the selection the previous one
    // left.
    ModuleRun run(quadStrip(5, sequence.selected));
    for (const char* server : sequence.servers) EXPECT_EQ(run.run(server).result, 0);
    EXPECT_EQ(run.selectedPolygons(), sequence.expected);
  }
}

// Even would keep polygon 0, clear 1 and keep 2. The second call, the clear of polygon 1, fails,
// so all three stay selected and the error code is handed to the end of the edit, while the server
// itself still returns 0.
TEST(EveryOtherPolygonErrors, SelectErrorEndsEditWithItAndKeepsSelection) {
  ModuleRun run(quadStrip(4, {0, 1, 2}));
  run.settings().faults.failSelectCall = 2;
  run.settings().faults.selectError = 7;
  modhost::Activation outcome = run.run(kEven);
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(outcome.editErrors, std::vector<int>{7});
  EXPECT_EQ(run.calls().count("selectPolygon"), 2u);  // the scan stopped at the error
  EXPECT_EQ(run.selectedPolygons(), (Indices{0, 1, 2}));
  EXPECT_TRUE(outcome.faults.empty());
}

// Two polygons are visited before the error, and Odd keeps position 1, so polygon 1 was due to be
// selected. The empty selection shows that changes made in an edit that ends with an error do not
// stay.
TEST(EveryOtherPolygonErrors, ScanErrorEndsEditWithIt) {
  ModuleRun run(quadStrip(4));
  run.settings().faults.scanErrorAfter = 2;
  run.settings().faults.scanError = 5;
  modhost::Activation outcome = run.run(kOdd);
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(outcome.editErrors, std::vector<int>{5});
  EXPECT_EQ(run.selectedPolygons(), Indices{});
}

}  // namespace
}  // namespace quorlex_test
