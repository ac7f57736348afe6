// The host's protocol checks, driven by small misbehaving servers written
// here, and its own services (evaluate, vertex maps, traps).
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "quorlex/mesh_records.h"
#include "quorlex/panel_records.h"
#include "quorlex/scene_records.h"
#include "support/module_run.h"

namespace quorlex_test {
namespace {

using quorlex::MeshEdit;
using quorlex::ModelerCommandContext;

// Does nothing with the point, for cases where the scan call itself is the mistake and not what is
// done during it.
int noCallback(void*, const quorlex::PointInfo*) { return 0; }

// ActivateFunc is a plain function pointer, so the lambdas in the table capture nothing and get
// what they need through the local and data arguments.
struct Misbehaviour {
  const char* name;
  quorlex::ActivateFunc activate;
  const char* expectedFault;  // a part of the fault message
};

// Labels a failed case with its name when googletest prints the parameter.
void PrintTo(const Misbehaviour& c, std::ostream* os) { *os << c.name; }

const Misbehaviour kMisbehaviours[] = {
    {"EditLeftOpen",
     [](int, quorlex::GlobalLookup, void* local, void*) {
       // The returned edit is dropped, so done can never be called and the edit is still open when
       // the activation returns.
       beginCommandEdit(local);
       return 0;
     },
     "still open"},
    {"DoneTwice",
     [](int, quorlex::GlobalLookup, void* local, void*) {
       // The record is read again after its done, so the host has to keep it readable for the rest
       // of the activation; the late call can then be reported instead of crashing.
       MeshEdit* edit = beginCommandEdit(local);
       edit->done(edit->state, 0, 0);
       edit->done(edit->state, 0, 0);
       return 0;
     },
     "after its done"},
    {"ScanAfterDone",
     [](int, quorlex::GlobalLookup, void* local, void*) {
       MeshEdit* edit = beginCommandEdit(local);
       edit->done(edit->state, 0, 0);
       edit->scanPoints(edit->state, noCallback, edit, 1);
       return 0;
     },
     "after its done"},
    {"EditInsideEdit",
     [](int, quorlex::GlobalLookup, void* local, void*) {
       // The first edit is closed properly, which leaves the second begin as the mistake. Its
       // result is ignored, so the case does not depend on what a refused begin returns.
       MeshEdit* edit = beginCommandEdit(local);
       beginCommandEdit(local);
       edit->done(edit->state, 0, 0);
       return 0;
     },
     "while edit 1 is still open"},
    {"WrongBeginArguments",
     [](int, quorlex::GlobalLookup, void* local, void*) {
       // Calls beginEdit directly to pass a wrong third argument. The result is used at once for
       // done, so the host must report the fault and still hand back a usable edit.
       MeshEdit* edit = static_cast<ModelerCommandContext*>(local)->beginEdit(0, 0, 2);
       edit->done(edit->state, 0, 0);
       return 0;
     },
     "expected 0, 0, 0x8002"},
    {"WrongLayer",
     [](int, quorlex::GlobalLookup, void* local, void*) {
       MeshEdit* edit = beginCommandEdit(local);
       // The last argument is the layer: the well-behaved scans in these tests pass 1, and here 2
       // is passed within an otherwise correct edit.
       edit->scanPoints(edit->state, noCallback, edit, 2);
       edit->done(edit->state, 0, 0);
       return 0;
     },
     "layer 2"},
    {"PolygonIdAsPoint",
     [](int, quorlex::GlobalLookup, void* local, void*) {
       // The id is a real one but of the wrong kind, so the host must check what an id refers to
       // and not just that it is known. The edit travels as the scan's data because the callback
       // cannot capture it.
       MeshEdit* edit = beginCommandEdit(local);
       edit->scanPolygons(
           edit->state,
           [](void* data, const quorlex::PolygonInfo* polygon) {
             auto* e = static_cast<MeshEdit*>(data);
             return e->selectPoint(e->state, polygon->id, 1);
           },
           edit, 1);
       edit->done(edit->state, 0, 0);
       return 0;
     },
     "no point of the foreground layer"},
    {"UnprovidedWord",
     [](int, quorlex::GlobalLookup, void* local, void*) {
       // Reads the pointer-sized slot at offset 9 * sizeof(void*), which is 72 with 8-byte
       // pointers, and calls it. The slot must therefore hold something callable that reports its
       // own number; a null there would end the test program.
       MeshEdit* edit = beginCommandEdit(local);
       void* word9 = nullptr;
       std::memcpy(&word9, reinterpret_cast<char*>(edit) + 9 * sizeof(void*), sizeof word9);
       reinterpret_cast<void (*)()>(word9)();
       edit->done(edit->state, 0, 0);
       return 0;
     },
     "word 9 of MeshEdit"},
    {"MenuNotDestroyed",
     [](int, quorlex::GlobalLookup global, void*, void*) {
       auto* menus =
           static_cast<quorlex::ContextMenuServices*>(global(quorlex::kContextMenuServicesName, 0));
       // The braces zero the fields not set here. The menu is complete and has one item, so the
       // missing destroyMenu is the only mistake.
       quorlex::MenuDesc desc{};
       desc.itemCount = [](void*) { return 1; };
       desc.itemName = [](void*, int) { return "item"; };
       menus->createMenu(&desc, nullptr);
       return 0;
     },
     "menu 1 was never destroyed"},
    {"PanelNotDestroyed",
     [](int, quorlex::GlobalLookup global, void*, void*) {
       auto* panels = static_cast<quorlex::PanelServices*>(global(quorlex::kPanelServicesName, 0));
       panels->createPanel("Left", panels);
       return 0;
     },
     "panel \"Left\" was never destroyed"},
};

class HostProtocol : public ::testing::TestWithParam<Misbehaviour> {};

// A case passes if any reported fault contains the expected text, so further faults do not matter.
// Reaching the checks at all shows that the host outlived the bad call. The list is asserted
// non-empty first because the failure message reads its front.
TEST_P(HostProtocol, ReportsTheFaultAndSurvives) {
  ModuleRun run(cubeBuilder().build());
  modhost::ServerInfo server = commandServer(GetParam().name, GetParam().activate);
  modhost::Activation outcome = run.host().activate(server);
  ASSERT_FALSE(outcome.faults.empty());
  bool found = false;
  for (const std::string& fault : outcome.faults)
    found = found || fault.find(GetParam().expectedFault) != std::string::npos;
  EXPECT_TRUE(found) << outcome.faults.front();
}

// The case names become part of the test names, so they must be unique and made of characters that
// googletest accepts, without spaces.
INSTANTIATE_TEST_SUITE_P(Cases, HostProtocol, ::testing::ValuesIn(kMisbehaviours),
                         [](const auto& info) { return std::string(info.param.name); });

// The same kind of change is closed once with error 0 and once with error 1. A strip of two quads
// has 6 points, so the first must leave 6 selected and the second none.
TEST(HostEdits, DoneWithAnErrorDiscardsTheChanges) {
  for (int error : {0, 1}) {
    ModuleRun run(quadStrip(2));
    // The two lambdas have different closure types, so the conditional needs both converted to
    // ActivateFunc before it has a common type.
    modhost::ServerInfo server = commandServer(
        "selectAll",
        error == 0 ? quorlex::ActivateFunc([](int, quorlex::GlobalLookup, void* local, void*) {
          MeshEdit* edit = beginCommandEdit(local);
          edit->scanPoints(
              edit->state,
              [](void* data, const quorlex::PointInfo* point) {
                auto* e = static_cast<MeshEdit*>(data);
                return e->selectPoint(e->state, point->id, 1);
              },
              edit, 1);
          edit->done(edit->state, 0, 0);
          return 0;
        })
                   : quorlex::ActivateFunc([](int, quorlex::GlobalLookup, void* local, void*) {
                       MeshEdit* edit = beginCommandEdit(local);
                       // The error comes from a real failed lookup: a null id gives no info, so
                       // done gets 1. Were info returned, done would get 0, the selection below
                       // would be kept and the count of 0 would fail.
                       auto* info = edit->getPointInfo(edit->state, nullptr);
                       // Point ids here are 4 * index + 4, so 4 is point 0. The selection has to
                       // be valid, or there would be nothing to discard.
                       edit->selectPoint(edit->state, reinterpret_cast<void*>(4), 1);
                       edit->done(edit->state, info == nullptr ? 1 : 0, 0);
                       return 0;
                     }));
    run.host().activate(server);
    EXPECT_EQ(run.selectedPoints().size(), error == 0 ? 6u : 0u) << error;
  }
}

// Changes made in an edit do not show in its own queries until done. A module may thus deselect
// while it scans without disturbing its counts.
TEST(HostEdits, InfoShowsTheSelectionAsTheEditBegan) {
  ModuleRun run(quadStrip(1, {0}));
  modhost::ServerInfo server =
      commandServer("deselectThenLook", [](int, quorlex::GlobalLookup, void* local, void*) {
        MeshEdit* edit = beginCommandEdit(local);
        int result = edit->scanPolygons(
            edit->state,
            [](void* data, const quorlex::PolygonInfo* polygon) {
              auto* e = static_cast<MeshEdit*>(data);
              e->selectPolygon(e->state, polygon->id, 0);
              // The polygon has just been deselected, yet the count of selected ones must still be
              // 1. Otherwise 99 leaves the scan as its result, goes on to done as the error and
              // appears in editErrors.
              return int(e->countPolygons(e->state, 1, 1) == 1 ? 0 : 99);
            },
            edit, 1);
        edit->done(edit->state, result, 0);
        return 0;
      });
  modhost::Activation outcome = run.host().activate(server);
  EXPECT_EQ(outcome.editErrors, std::vector<int>{0});
  // After done the deselection has taken effect, so the change was held back during the edit and
  // not lost.
  EXPECT_TRUE(run.selectedPolygons().empty());
}

TEST(HostEvaluate, KnowsTwoCommandsAndRefusesDuringAnEdit) {
  ModuleRun run(quadStrip(1, {0}));
  run.layer().setPointSelected(0, true);
  // Static, because a lambda without captures can reach variables of the enclosing function only
  // if they have static storage.
  static int results[4];
  modhost::ServerInfo server =
      commandServer("evaluate", [](int, quorlex::GlobalLookup, void* local, void*) {
        auto* context = static_cast<ModelerCommandContext*>(local);
        // Four calls in a set order: an unknown command, a known one while an edit is open, then
        // both known ones after done. The second and the fourth have the same text, so only the
        // open edit can account for their different results.
        results[0] = context->evaluate(context->hostData, "SEL_POINT DELETE");
        MeshEdit* edit = beginCommandEdit(local);
        results[1] = context->evaluate(context->hostData, "SEL_POINT CLEAR");
        edit->done(edit->state, 0, 0);
        results[2] = context->evaluate(context->hostData, "SEL_POLYGON CLEAR");
        results[3] = context->evaluate(context->hostData, "SEL_POINT CLEAR");
        return 0;
      });
  run.host().activate(server);
  EXPECT_NE(results[0], 0);
  EXPECT_NE(results[1], 0);
  EXPECT_EQ(results[2], 0);
  EXPECT_EQ(results[3], 0);
  // The point selected at the start and the polygon of the strip are both gone, so a result of 0
  // means that the command was carried out and not merely accepted.
  EXPECT_TRUE(run.selectedPoints().empty());
  EXPECT_TRUE(run.selectedPolygons().empty());
}

TEST(HostVertexMaps, SameHandleForTheSameMapAndOneFloatWritten) {
  modhost::ObjectBuilder builder = cubeBuilder();
  // Point 3 gets two values in this map, so a read that copies the whole entry can be told from
  // one that copies a single float.
  builder.vertexMapValue(modhost::fourCC("TXUV"), "UV", 3, {0.25f, 0.75f});
  ModuleRun run(builder.build());
  static void* handles[3];
  static float written[2];
  static int has[2];
  modhost::ServerInfo server =
      commandServer("maps", [](int, quorlex::GlobalLookup, void* local, void*) {
        MeshEdit* edit = beginCommandEdit(local);
        // Asks for one map twice and then for another. Each call also makes its map the current
        // one, so "UV" is current when the first value is read.
        handles[0] = edit->selectVertexMap(edit->state, nullptr, quorlex::kSelectionSetMap, "NegZ");
        handles[1] = edit->selectVertexMap(edit->state, nullptr, quorlex::kSelectionSetMap, "NegZ");
        handles[2] = edit->selectVertexMap(edit->state, nullptr, modhost::fourCC("TXUV"), "UV");
        // A marker that is not among the stored values. If the read wrote a second float, 0.75
        // would replace it.
        written[1] = -1;
        const quorlex::PolygonInfo* none = nullptr;
        (void)none;
        // Point 3 has the id 4 * 3 + 4 = 16. The call returns 1 when the current map has a value
        // for the point and 0 when it has none.
        has[0] = edit->getVertexMapValue(edit->state, reinterpret_cast<void*>(4 * 3 + 4), written);
        // Selects by the handle alone, with no type or name, and so switches the current map from
        // "UV" to "NegZ".
        edit->selectVertexMap(edit->state, handles[0], 0, nullptr);
        has[1] = edit->getVertexMapValue(edit->state, reinterpret_cast<void*>(4 * 3 + 4), written);
        edit->done(edit->state, 0, 0);
        return 0;
      });
  modhost::Activation outcome = run.host().activate(server);
  EXPECT_TRUE(outcome.faults.empty());
  EXPECT_NE(handles[0], nullptr);
  EXPECT_EQ(handles[0], handles[1]);
  EXPECT_NE(handles[0], handles[2]);
  EXPECT_EQ(has[0], 1);
  // The second read found no entry and left the buffer as it was, so the 0.25 from the first is
  // still there.
  EXPECT_EQ(written[0], 0.25f);
  EXPECT_EQ(written[1], -1.0f);  // room for one float only
  EXPECT_EQ(has[1], 0);          // point 3 is not in NegZ
}

}  // namespace
}  // namespace quorlex_test

namespace quorlex_test {
namespace {

// Handles kept from one activation and used in the next: each call is a
// fault naming the activation that handed the handle out, and does nothing.
struct KeptHandles {
  // The service tables are kept along with the handles, since the later activation makes its calls
  // through the old tables without looking them up again.
  quorlex::MenuHandle menu = nullptr;
  quorlex::PanelHandle panel = nullptr;
  const quorlex::ContextMenuServices* menus = nullptr;
  const quorlex::PanelServices* panels = nullptr;
};
// At namespace scope so that the lambdas, which cannot capture, may fill it in one activation and
// read it in the next. Tests that use it reset it first.
KeptHandles kept;

int menuCount(void*) { return 1; }
const char* menuName(void*, int) { return "item"; }

TEST(HostActivations, HandlesOfAnEarlierActivationAreFaults) {
  ModuleRun run(quadStrip(1));
  kept = {};
  modhost::ServerInfo first =
      commandServer("keep", [](int, quorlex::GlobalLookup global, void*, void*) {
        kept.menus = static_cast<const quorlex::ContextMenuServices*>(
            global(quorlex::kContextMenuServicesName, 0));
        kept.panels =
            static_cast<const quorlex::PanelServices*>(global(quorlex::kPanelServicesName, 0));
        quorlex::MenuDesc desc{};
        desc.itemCount = menuCount;
        desc.itemName = menuName;
        // The menu and the panel are both destroyed before the return, so the first activation
        // ends without a fault. What is kept are stale handles, not objects left open.
        kept.menu = kept.menus->createMenu(&desc, nullptr);
        kept.menus->destroyMenu(kept.menu);
        kept.panel =
            kept.panels->createPanel("Kept", const_cast<quorlex::PanelServices*>(kept.panels));
        kept.panels->destroyPanel(kept.panel);
        return 0;
      });
  modhost::ServerInfo second =
      commandServer("useKept", [](int, quorlex::GlobalLookup, void*, void*) {
        // Nothing is created here. The handle values are unchanged, so the host must know which
        // activation each belongs to.
        kept.menus->deployMenu(kept.menu, nullptr, 0);
        kept.panels->openPanel(kept.panel, 0);
        return 0;
      });
  ASSERT_FALSE(run.host().activate(first).faulted());
  modhost::Activation outcome = run.host().activate(second);
  // Asserted before the events are indexed below: one fault for each stale call and no more.
  ASSERT_EQ(outcome.facts.faults, 2u);
  for (const modhost::ProtocolEvent& event : outcome.facts.events) {
    EXPECT_EQ(event.phase, modhost::Phase::kOtherActivation) << event.message;
    // The activations are numbered in sequence, so the one that handed out the handles is just
    // before the one that used them.
    EXPECT_EQ(event.handedOutBy + 1, event.activation) << event.message;
  }
  EXPECT_EQ(outcome.facts.events[0].call, "deployMenu");
  EXPECT_EQ(outcome.facts.events[1].call, "openPanel");
  EXPECT_NE(outcome.faults[0].find("only inside the activation that created it"), std::string::npos)
      << outcome.faults[0];
  // A refused deployMenu must not be recorded as a menu that was shown.
  EXPECT_TRUE(outcome.menus.empty());
}

}  // namespace
}  // namespace quorlex_test

namespace quorlex_test {
namespace {

// A host callback that fails inside (here a hook of the host's that
// throws) is a fault naming the call, and the module gets the call's
// refusal; the activation goes on and later calls are served.
struct ThrowingHook {
  // arm prepares the host and activate makes the call that runs into the throwing hook. refusal is
  // what the module must see in its place: -1 from deployMenu, 0 from measureText.
  const char* name;
  void (*arm)(modhost::Host& host);  // makes a hook of the host throw
  quorlex::ActivateFunc activate;    // returns the failed call's result
  int refusal;
  const char* failedCall;
};

void PrintTo(const ThrowingHook& c, std::ostream* os) { *os << c.name; }

const ThrowingHook kThrowingHooks[] = {
    {"MenuPrompt",
     [](modhost::Host& host) {
       // The return type is written out because the body only throws, and would otherwise be
       // deduced as void.
       host.settings().menuPrompt = [](const modhost::MenuShown&) -> int {
         throw std::bad_alloc();
       };
     },
     [](int, quorlex::GlobalLookup global, void*, void*) {
       auto* menus =
           static_cast<quorlex::ContextMenuServices*>(global(quorlex::kContextMenuServicesName, 0));
       quorlex::MenuDesc desc{};
       desc.itemCount = menuCount;
       desc.itemName = menuName;
       quorlex::MenuHandle menu = menus->createMenu(&desc, nullptr);
       // The exception must stop inside the host: the module gets a plain int, carries on to
       // destroyMenu, and returns the value so that the test can compare it.
       int choice = menus->deployMenu(menu, nullptr, 0);
       menus->destroyMenu(menu);
       return choice;
     },
     -1, "deployMenu"},
    {"TextWidth",
     [](modhost::Host& host) {
       host.panels().settings().textWidth = [](const char*) -> int {
         throw std::runtime_error("no width");
       };
     },
     [](int, quorlex::GlobalLookup global, void*, void*) {
       auto* panels = static_cast<quorlex::PanelServices*>(global(quorlex::kPanelServicesName, 0));
       quorlex::PanelHandle panel = panels->createPanel("Measured", panels);
       // measureText goes through the host's textWidth hook, which throws. The panel is then
       // destroyed as usual, so an unclosed panel cannot add a second fault.
       int width = panels->drawOps->measureText(panel, "text");
       panels->destroyPanel(panel);
       return width;
     },
     0, "measureText"},
};

class HostHookFailure : public ::testing::TestWithParam<ThrowingHook> {};

TEST_P(HostHookFailure, IsAFaultAndTheCallsRefusal) {
  ModuleRun run(quadStrip(1));
  // The hook is set before activation, so it is in place for the first call that needs it.
  GetParam().arm(run.host());
  modhost::Activation outcome =
      run.host().activate(commandServer(GetParam().name, GetParam().activate));
  EXPECT_EQ(outcome.result, GetParam().refusal);
  // Exactly one event: a second would mean that the failure had upset the destroy call after it or
  // the end of the activation.
  ASSERT_EQ(outcome.facts.events.size(), 1u) << outcome.faults.front();
  EXPECT_EQ(outcome.facts.events[0].call, GetParam().failedCall);
  EXPECT_NE(outcome.faults[0].find(std::string(GetParam().failedCall) +
                                   " could not be served: the host failed"),
            std::string::npos)
      << outcome.faults[0];
  // The calls after it were served: the menu or panel was destroyed
  // without a fault, and the log goes on to the return.
  EXPECT_EQ(run.calls().calls().back().op, "return");
}

INSTANTIATE_TEST_SUITE_P(Hooks, HostHookFailure, ::testing::ValuesIn(kThrowingHooks),
                         [](const auto& info) { return std::string(info.param.name); });

// Every panel call made after its activation returned, with the handles
// and records kept from it, is a fault naming the call and the activation
// that handed the panel out; none is served.
TEST(HostActivations, PanelCallsAfterTheActivationAreFaultsNamingThem) {
  ModuleRun run(quadStrip(1));
  kept = {};
  modhost::ServerInfo keep =
      commandServer("keepPanel", [](int, quorlex::GlobalLookup global, void*, void*) {
        kept.panels =
            static_cast<const quorlex::PanelServices*>(global(quorlex::kPanelServicesName, 0));
        kept.panel =
            kept.panels->createPanel("Kept", const_cast<quorlex::PanelServices*>(kept.panels));
        kept.panels->destroyPanel(kept.panel);
        return 0;
      });
  modhost::Activation first = run.host().activate(keep);
  ASSERT_FALSE(first.faulted());
  // Both tables are read after the activation has returned, so the host must keep them in memory
  // for as long as a module might still call through them.
  const quorlex::PanelServices* s = kept.panels;
  const quorlex::PanelDrawOps* d = s->drawOps;
  std::int32_t value = 1;
  // The calls from here to getDisplayInfo run in the order of the expected list below, which is
  // matched by position. A call added or moved here has to be added or moved there.
  s->createPanel("Late", const_cast<quorlex::PanelServices*>(s));
  s->destroyPanel(kept.panel);
  s->openPanel(kept.panel, 0);
  s->handlePanelEvents(kept.panel, 3);
  s->closePanel(kept.panel);
  s->getPanelAttribute(kept.panel, quorlex::kPanelX, &value);
  s->setPanelAttribute(kept.panel, quorlex::kPanelX, &value);
  d->putPixelRGB(kept.panel, 1, 2, 3, 0, 0);
  d->fillRectRGB(kept.panel, 1, 2, 3, 0, 0, 1, 1);
  // A call that returns something must still give its refusal outside an activation: width 0 here,
  // and a null display record further down.
  EXPECT_EQ(d->measureText(kept.panel, "late"), 0);
  d->printText(kept.panel, "late", quorlex::kTextBlack, 0, 0);
  EXPECT_EQ(d->getDisplayInfo(), nullptr);

  const std::vector<std::string> expected = {
      "createPanel", "destroyPanel",      "openPanel",         "handlePanelEvents",
      "closePanel",  "getPanelAttribute", "setPanelAttribute", "putPixelRGB",
      "fillRectRGB", "measureText",       "printText",         "getDisplayInfo"};
  const modhost::HostFacts& facts = run.host().facts();
  // Equal sizes are asserted first, since the loop indexes the events by the length of the
  // expected list.
  ASSERT_EQ(facts.events.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const modhost::ProtocolEvent& event = facts.events[i];
    EXPECT_EQ(event.call, expected[i]);
    EXPECT_EQ(event.record, "\"LWPanelServices\"");
    EXPECT_EQ(event.phase, modhost::Phase::kOutsideActivation) << event.call;
    // The calls given the panel name the activation that made it.
    bool given = event.call != "createPanel" && event.call != "getDisplayInfo";
    // createPanel and getDisplayInfo are given no panel handle, so there is no activation to name
    // and the field stays 0. The other ten name the one in which "Kept" was made.
    EXPECT_EQ(event.handedOutBy, given ? first.facts.activation : 0u) << event.call;
    // rfind with position 0 can match only at the start, so a result of 0 means that the message
    // begins with this text; whatever follows it is left open.
    EXPECT_EQ(event.message.rfind(
                  expected[i] + " of \"LWPanelServices\" called outside any activation", 0),
              0u)
        << event.message;
  }
  // The host still lists a panel after it is destroyed, so the one counted is "Kept"; serving the
  // late createPanel would make it 2.
  EXPECT_EQ(run.host().panels().panels().size(), 1u);  // "Late" was not made
}

}  // namespace
}  // namespace quorlex_test
