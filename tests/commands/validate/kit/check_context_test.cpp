// The check context keeps each scenario as a selection of its one object:
// every run begins on its own scenario's selection, whichever runs of other
// scenarios are still held, and runs of one scenario agree.
#include "commands/validate/kit/check_context.h"

#include <gtest/gtest.h>

#include "commands/validate/kit/builtin_object.h"
#include "quorlex/server_names.h"

namespace {

using modhost::validate::CheckContext;
using modhost::validate::Scenario;
using modhost::validate::Selection;
using modhost::validate::ServerRun;

bool startsAs(const ServerRun& run, const Scenario& scenario) {
  const Selection before = Selection::of(run.before());
  return before.points == scenario.selection.points &&
         before.polygons == scenario.selection.polygons;
}

TEST(CheckContext, EveryRunBeginsOnItsScenarioWhateverIsHeld) {
  CheckContext context(QUORLEX_MODULE_PATH, modhost::validate::builtinObject(), 1);
  std::string error;
  const modhost::LoadedModule* module = context.module(error);
  ASSERT_NE(module, nullptr) << error;
  const modhost::ServerInfo* server = module->server(quorlex::kPolygonsOfPointsServer);
  ASSERT_NE(server, nullptr);
  const std::vector<Scenario>& scenarios = context.scenarios();
  ASSERT_EQ(scenarios.size(), 4u);
  // The random selections are the seed's, unlike each other and the object's.
  EXPECT_NE(scenarios[1].selection.points, scenarios[0].selection.points);
  EXPECT_NE(scenarios[1].selection.points, scenarios[2].selection.points);

  ServerRun first = context.run(*server, scenarios[1]);
  // Run while `first` holds its object: each of the others, and the first
  // scenario again.
  for (std::size_t s : {2u, 0u, 3u, 1u}) {
    ServerRun run = context.run(*server, scenarios[s]);
    EXPECT_TRUE(startsAs(run, scenarios[s])) << scenarios[s].name;
    EXPECT_TRUE(startsAs(first, scenarios[1])) << "after " << scenarios[s].name;
    if (s == 1) {
      EXPECT_EQ(Selection::of(run.after()).points, Selection::of(first.after()).points);
    }
  }
  // Nothing held: the next runs reuse what the context made, and still
  // begin as their scenarios.
  first = {};
  for (const Scenario& scenario : scenarios)
    EXPECT_TRUE(startsAs(context.run(*server, scenario), scenario)) << scenario.name;
  // The command did something, so that the after states were worth comparing.
  EXPECT_NE(Selection::of(context.run(*server, scenarios[1]).after()).points,
            scenarios[1].selection.points);
}

}  // namespace
