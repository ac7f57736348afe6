// The panel protocol checks through the host, driven by small misbehaving
// servers written here.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "quorlex/panel_records.h"
#include "support/module_run.h"

namespace quorlex_test {
namespace {

using quorlex::PanelServices;

// The callers use the result without a null check, so the activations below need a host that
// provides the service.
PanelServices* panelServices(quorlex::GlobalLookup global) {
  return static_cast<PanelServices*>(global(quorlex::kPanelServicesName, 0));
}

// The name doubles as the server name and the test's suffix, so it has to be unique and made of
// letters, digits or underscores, as GoogleTest demands. The expected faults are compared as a
// whole list, in order.
struct PanelMisbehaviour {
  const char* name;
  quorlex::ActivateFunc activate;
  std::vector<std::string> expectedFaults;
};

// GoogleTest finds this by argument lookup when it prints a parameter; without it a failure would
// show the raw bytes of the struct.
void PrintTo(const PanelMisbehaviour& c, std::ostream* os) { *os << c.name; }

// The first entry must stay first: FaultFollowsItsCallInTheLog takes its activate function by
// index 0.
const PanelMisbehaviour kPanelMisbehaviours[] = {
    {"DrawsOutsideTheDrawCallback",
     [](int, quorlex::GlobalLookup global, void*, void*) {
       PanelServices* s = panelServices(global);
       // The panel is never opened, so no draw callback can be running when the two drawing calls
       // below arrive.
       quorlex::PanelHandle panel = s->createPanel("Early", s);
       s->drawOps->putPixelRGB(panel, 1, 2, 3, 4, 5);
       s->drawOps->printText(panel, "text", quorlex::kTextBlack, 0, 0);
       // Destroying the panel keeps the "never destroyed" fault out of the expected list, which
       // then holds just the two drawing faults.
       s->destroyPanel(panel);
       return 0;
     },
     {"putPixelRGB: panel 1 drawn outside its draw callback",
      "printText: panel 1 drawn outside its draw callback"}},
    {"UsesAPanelAfterDestroyingIt",
     [](int, quorlex::GlobalLookup global, void*, void*) {
       PanelServices* s = panelServices(global);
       quorlex::PanelHandle panel = s->createPanel("Gone", s);
       // This first destroyPanel is legitimate. The three later calls pass the stale handle, and
       // the host still has to name it as panel 1, so a destroyed panel's number must remain
       // known.
       s->destroyPanel(panel);
       std::int32_t width = 10;
       s->setPanelAttribute(panel, quorlex::kPanelWidth, &width);
       s->openPanel(panel, 16);
       s->destroyPanel(panel);
       return 0;
     },
     {"setPanelAttribute: panel 1 used after it was destroyed",
      "openPanel: panel 1 used after it was destroyed",
      "destroyPanel: panel 1 used after it was destroyed"}},
    {"NeverDestroysItsPanels",
     [](int, quorlex::GlobalLookup global, void*, void*) {
       PanelServices* s = panelServices(global);
       s->createPanel("One", s);
       // "Two" is created and destroyed in one step, between the two leaked panels. Its absence
       // from the faults shows that the check looks at each panel, and the leaked ones are listed
       // in creation order.
       s->destroyPanel(s->createPanel("Two", s));
       s->createPanel("Three", s);
       return 0;
     },
     {"panel \"One\" was never destroyed (destroyPanel)",
      "panel \"Three\" was never destroyed (destroyPanel)"}},
    {"CallsAnUnlistedWord",
     [](int, quorlex::GlobalLookup global, void*, void*) {
       PanelServices* s = panelServices(global);
       void* word4 = nullptr;
       // Word 4 is the fifth pointer-sized slot, at byte offset 32 where pointers take 8 bytes.
       // Copying the bytes reads the slot without naming a member of the record. The slot must
       // hold something callable that returns, or the activation would not get to its result of 0.
       std::memcpy(&word4, reinterpret_cast<char*>(s) + 4 * sizeof(void*), sizeof word4);
       reinterpret_cast<void (*)()>(word4)();
       return 0;
     },
     {"called word 4 of \"LWPanelServices\", which this host does not provide"}},
};

class PanelProtocol : public ::testing::TestWithParam<PanelMisbehaviour> {};

TEST_P(PanelProtocol, ReportsEachFaultAndSurvives) {
  ModuleRun run(quadStrip(1));
  modhost::ServerInfo server = commandServer(GetParam().name, GetParam().activate);
  modhost::Activation outcome = run.host().activate(server);
  // A result of 0 shows that the activation ran to its own return statement after the faults, so a
  // fault is recorded and does not cut the module short.
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(outcome.faults, GetParam().expectedFaults);
}

INSTANTIATE_TEST_SUITE_P(Cases, PanelProtocol, ::testing::ValuesIn(kPanelMisbehaviours),
                         [](const auto& info) { return std::string(info.param.name); });

// The log shows a fault right after the call it was found in.
TEST(PanelProtocol, FaultFollowsItsCallInTheLog) {
  ModuleRun run(quadStrip(1));
  run.host().activate(commandServer("early", kPanelMisbehaviours[0].activate));
  std::vector<std::string> lines;
  // The lines come from the host's whole call log, in which calls and faults share one sequence;
  // the fault list of the activation could not show their relative order.
  for (const modhost::HostCall& call : run.calls().calls()) lines.push_back(call.toString());
  auto at = std::find(lines.begin(), lines.end(), "putPixelRGB(panel 1, 1, 2, 3, 4, 5)");
  ASSERT_NE(at, lines.end());
  // The second check guards the dereference of at + 1 in case the drawing call is the last line of
  // the log.
  ASSERT_NE(at + 1, lines.end());
  EXPECT_EQ(*(at + 1), "fault(putPixelRGB: panel 1 drawn outside its draw callback)");
}

}  // namespace
}  // namespace quorlex_test
