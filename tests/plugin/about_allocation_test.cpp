// The About server when its logo cannot be allocated: nothing is shown and
// nothing is left behind.
#include <gtest/gtest.h>

#include "failmalloc/fail_malloc.h"
#include "support/about_run.h"

namespace quorlex_test {
namespace {

// Counts, and fails the n-th of, the module's own allocations in one run.
modhost::Activation runCounting(AboutRun& run, std::uint64_t failing, std::uint64_t* made,
                                std::int64_t* live) {
  const modhost::ModuleLibrary& library = moduleUnderTest().library();
  failMallocSetRange(library.imageStart(), library.imageEnd());
  failMallocArm(failing, 0);
  run.runAbout();
  *made = failMallocCount();
  *live = failMallocLiveBlocks();
  failMallocDisarm();
  return run.outcome();
}

TEST(AboutAllocation, TheLogoIsTheModulesOnlyAllocationAndIsReleased) {
  ASSERT_TRUE(failMallocActive());
  AboutRun run;
  std::uint64_t made = 0;
  std::int64_t live = 0;
  modhost::Activation outcome = runCounting(run, 0, &made, &live);
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(made, 2u);  // the image and its chunk table
  EXPECT_EQ(live, 0);
  EXPECT_EQ(run.drawingCount(), 1);
}

TEST(AboutAllocation, WithoutItsLogoThePanelIsNotMade) {
  for (std::uint64_t failing : {1u, 2u}) {
    AboutRun run;
    std::uint64_t made = 0;
    std::int64_t live = 0;
    modhost::Activation outcome = runCounting(run, failing, &made, &live);
    EXPECT_EQ(outcome.result, 0) << failing;
    EXPECT_EQ(made, failing);
    EXPECT_EQ(live, 0) << "what was allocated is released, failing " << failing;
    EXPECT_TRUE(outcome.faults.empty()) << failing;
    EXPECT_TRUE(run.panelCalls().empty()) << failing;
  }
}

}  // namespace
}  // namespace quorlex_test
