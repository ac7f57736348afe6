// The About server when its logo cannot be allocated: nothing is shown and
// nothing is left behind.
#include <gtest/gtest.h>

#include "about_harness.h"
#include "module_allocation_shim.h"

namespace modhost::testing {
namespace {

class AboutAllocation : public ::testing::Test {
 protected:
  void SetUp() override { watchAllocationsOf(run_.moduleSymbol()); }
  void TearDown() override { watchAllocationsOf(nullptr); }
  AboutHarness run_;
};

TEST_F(AboutAllocation, TheLogoIsTheModulesOnlyAllocationAndIsReleased) {
  EXPECT_EQ(run_.runAbout(), 0);
  EXPECT_EQ(watchedAllocations(), 2);  // the image and its chunk table
  EXPECT_EQ(watchedFrees(), 2);
  EXPECT_EQ(run_.drawingCount(), 1);
}

TEST_F(AboutAllocation, WithoutItsLogoThePanelIsNotMade) {
  for (int failing : {1, 2}) {
    watchAllocationsOf(run_.moduleSymbol());
    failWatchedAllocation(failing);
    EXPECT_EQ(run_.runAbout(), 0) << failing;
    EXPECT_EQ(watchedAllocations(), failing);
    EXPECT_EQ(watchedFrees(), failing - 1) << "what was allocated is released";
    EXPECT_TRUE(run_.panels().calls().empty()) << failing;
    EXPECT_TRUE(run_.panels().faults().empty()) << failing;
  }
}

}  // namespace
}  // namespace modhost::testing
