// The scenario table run by build/modhost on the native module.
#include "modhost_process.h"
#include "scenario_table.h"

namespace quorlex::test {
namespace {

class NativeScenario : public ::testing::TestWithParam<Scenario> {};

TEST_P(NativeScenario, GivesTheExpectedOutcome) {
  const Scenario& scenario = GetParam();
  ProcessResult run = runModhost(runArguments(scenario, modulePath(), QUORLEX_SOURCE_DIR));
  expectOutcome(scenario, run.exitCode, run.out, run.err);
}

INSTANTIATE_TEST_SUITE_P(Table, NativeScenario,
                         ::testing::ValuesIn(loadScenarios(QUORLEX_SCENARIO_TABLE)), scenarioName);

}  // namespace
}  // namespace quorlex::test
