// The headless panels through the host's "LWPanelServices", driven by a
// stand-in module: attributes, event handling, display information, text,
// and the protocol checks.
#include "panel/panel_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/about_run.h"

namespace quorlex_test {
namespace {

using namespace modhost;

using quorlex::PanelHandle;

// A stand-in module: records what its callbacks see and does what a test
// asks of them.
struct FakeModule {
  // Both are filled in by build and used by run and the callbacks, so build has to come first.
  quorlex::PanelServices* services = nullptr;
  PanelHandle panel = nullptr;
  std::vector<int> keysSeen;
  int draws = 0;
  // With -1, a value no test here queues, the module leaves closing to the host.
  int closeOnKey = -1;
  // Borrowed, not copied: the string has to live as long as the panel can be drawn. Null draws the
  // rectangle alone.
  const char* text = nullptr;

  // A static function, since the host calls it through a plain pointer; the object comes back as
  // the user data that build installed. The red rectangle covers columns and rows 1 and 2, which
  // the text test has to step around.
  static void draw(PanelHandle panel, void* data, int) {
    auto* self = static_cast<FakeModule*>(data);
    ++self->draws;
    self->services->drawOps->fillRectRGB(panel, 255, 0, 0, 1, 1, 2, 2);
    if (self->text != nullptr)
      self->services->drawOps->printText(panel, self->text, quorlex::kTextBlack, 5, 5);
  }
  static void key(PanelHandle panel, void* data, int key) {
    auto* self = static_cast<FakeModule*>(data);
    // The key is recorded before the close, so the closing key itself appears in keysSeen.
    self->keysSeen.push_back(key);
    if (key == self->closeOnKey) self->services->closePanel(panel);
  }

  // The panel keeps this object's address as its user data, so the object must neither move nor
  // die while the panel can still call back. Sizes are passed by address, while the user data and
  // the callbacks are passed as the pointer itself.
  void build(quorlex::GlobalLookup global, int width, int height) {
    services = static_cast<quorlex::PanelServices*>(global(quorlex::kPanelServicesName, 0));
    panel = services->createPanel("fake", services);
    services->setPanelAttribute(panel, quorlex::kPanelWidth, &width);
    services->setPanelAttribute(panel, quorlex::kPanelHeight, &height);
    services->setPanelAttribute(panel, quorlex::kPanelUserData, this);
    services->setPanelAttribute(panel, quorlex::kPanelDrawFunc, reinterpret_cast<void*>(&draw));
    services->setPanelAttribute(panel, quorlex::kPanelKeyFunc, reinterpret_cast<void*>(&key));
  }
  // handlePanelEvents returns once the panel is closed, by the module or by the host when the keys
  // run out. The panel still exists afterwards, and the test has to destroy it inside the same
  // activation or a fault is added at return.
  void run() {
    services->openPanel(panel, 16);
    services->handlePanelEvents(panel, 3);
  }
};

// Matches a part of the message, so a test can leave out the wording it does not care about.
bool hasFault(const Activation& outcome, const std::string& part) {
  for (const std::string& f : outcome.faults) {
    if (f.find(part) != std::string::npos) return true;
  }
  return false;
}

TEST(PanelService, AttributesReadBackAndSizeMayBeReportedLarger) {
  PanelSettings settings;
  // The host adds these to what the module asks for: 50 + 7 reads back as 57 and 40 + 3 as 43.
  settings.extraWidth = 7;
  settings.extraHeight = 3;
  AboutRun run(settings);
  FakeModule module;
  run.runInActivation([&](quorlex::GlobalLookup global) {
    module.build(global, 50, 40);
    // A negative position checks that the sign survives the round trip; the following reads reuse
    // the same variable, so each must overwrite it.
    std::int32_t x = -12;
    module.services->setPanelAttribute(module.panel, quorlex::kPanelX, &x);
    std::int32_t value = 0;
    module.services->getPanelAttribute(module.panel, quorlex::kPanelX, &value);
    EXPECT_EQ(value, -12);
    module.services->getPanelAttribute(module.panel, quorlex::kPanelWidth, &value);
    EXPECT_EQ(value, 57);
    module.services->getPanelAttribute(module.panel, quorlex::kPanelHeight, &value);
    EXPECT_EQ(value, 43);
    // User data is read into a full pointer, unlike the 32-bit numbers above.
    void* data = nullptr;
    module.services->getPanelAttribute(module.panel, quorlex::kPanelUserData, &data);
    EXPECT_EQ(data, &module);
    module.run();
    // The raster has to match the reported size, not the requested one, because a module that
    // reads the size back draws up to those edges.
    EXPECT_EQ(run.panels().panels()[0]->framebuffer.width(), 57);
    EXPECT_EQ(run.panels().panels()[0]->framebuffer.height(), 43);
    module.services->destroyPanel(module.panel);
  });
  EXPECT_TRUE(run.outcome().faults.empty());
}

TEST(PanelService, EventsDrawThenDeliverKeysUntilClosed) {
  AboutRun run;
  // The queue belongs to the panel service and not to one panel. The first module takes 5, 0x1000D
  // and 7, closes on 7, and leaves 8 for the second.
  run.panels().setKeys({5, 0x1000D, 7, 8});
  FakeModule module;
  FakeModule second;
  module.closeOnKey = 7;
  run.runInActivation([&](quorlex::GlobalLookup global) {
    module.build(global, 20, 20);
    module.run();
    EXPECT_EQ(module.keysSeen, (std::vector<int>{5, 0x1000D, 7}));
    EXPECT_EQ(module.draws, 3);  // first drawing, then one after each key that left it open
    EXPECT_EQ(run.panels().keysLeft(), 1u);
    EXPECT_FALSE(run.panels().panels()[0]->open);

    // The next panel gets the key left over, then the host closes it.
    second.build(global, 20, 20);
    second.run();
    EXPECT_EQ(second.keysSeen, (std::vector<int>{8}));
    // One drawing at opening and one after key 8. The queue is then empty, and the host closes the
    // panel without a further drawing.
    EXPECT_EQ(second.draws, 2);
    // This has to be checked before the destroyPanel calls, which would become the last recorded
    // operation.
    EXPECT_EQ(run.panelCalls().back().operation, "hostClosesPanel");
    module.services->destroyPanel(module.panel);
    second.services->destroyPanel(second.panel);
  });
  EXPECT_TRUE(run.outcome().faults.empty());
}

TEST(PanelService, DisplayInfoDefaultsAndSettings) {
  AboutRun run;
  PanelService& service = run.panels();
  // The later comparison dereferences the font, so a font that did not load must stop the test
  // here, with its reason.
  ASSERT_TRUE(service.font() != nullptr) << service.fontError();
  run.runInActivation([&](quorlex::GlobalLookup global) {
    auto* services = static_cast<quorlex::PanelServices*>(global(quorlex::kPanelServicesName, 0));
    const quorlex::DisplayInfo* info = services->drawOps->getDisplayInfo();
    EXPECT_EQ(info->displayWidth, 1920);
    EXPECT_EQ(info->displayHeight, 1080);
    // No line height was set, so the value has to come from the loaded font.
    EXPECT_EQ(info->lineHeight, service.font()->lineHeight());
    EXPECT_GT(info->lineHeight, kDefaultFontPixelSize);
    // The settings are changed while the module is active; the new values are expected from the
    // next getDisplayInfo call, which is why info is fetched again.
    service.settings().displayWidth = 1280;
    service.settings().lineHeight = 11;
    info = services->drawOps->getDisplayInfo();
    EXPECT_EQ(info->displayWidth, 1280);
    EXPECT_EQ(info->lineHeight, 11);
  });
  EXPECT_TRUE(run.outcome().faults.empty());
}

// The ink of drawn text lies within the measured width from x on.
TEST(PanelService, TextIsDrawnWithinItsMeasuredWidth) {
  // The strings mix capitals, narrow and wide letters, blanks and punctuation, so a measure that
  // disagrees with the drawing for one kind of glyph shows up. Each gets a run of its own, so
  // panels()[0] is the panel just drawn.
  for (const char* text : {"Quorlex", "Modeling Selection Tools", "www.kz-r.example", "iiiWWW"}) {
    AboutRun run;
    FakeModule module;
    module.text = text;
    int width = 0;
    run.runInActivation([&](quorlex::GlobalLookup global) {
      module.build(global, 300, 40);
      module.run();
      // The measure is taken after the events but before destroyPanel, while the handle is still
      // valid.
      width = module.services->drawOps->measureText(module.panel, text);
      module.services->destroyPanel(module.panel);
    });
    EXPECT_TRUE(run.outcome().faults.empty()) << text;
    const Framebuffer& fb = run.panels().panels()[0]->framebuffer;
    // Both start beyond the opposite edge so that the first inked pixel replaces them. If nothing
    // was drawn, right stays -1 and the last check fails.
    int left = fb.width();
    int right = -1;
    for (int y = 0; y < fb.height(); ++y) {
      // Column 4 lies past the red rectangle but one before the text's x of 5, so ink that strays
      // to the left is still noticed.
      for (int x = 4; x < fb.width(); ++x) {
        if (fb.pixel(x, y) == run.panels().settings().background) continue;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    EXPECT_GT(width, 0) << text;
    EXPECT_GE(left, 5) << text;
    EXPECT_LE(right, 5 + width) << text;
    // Together with the check above this holds the last inked column within 3 pixels of the
    // measured end: for a width of 40 it may be 42 to 45. A measure that is far too generous
    // therefore fails as well.
    EXPECT_GT(right, 5 + width - 4) << text;
  }
}

TEST(PanelService, AnotherFontFileMeasuresDifferently) {
  PanelSettings mono;
  mono.fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
  PanelService monoService(mono);
  ASSERT_TRUE(monoService.font() != nullptr) << monoService.fontError();
  PanelService sansService;
  // In a fixed-pitch font four narrow letters are as wide as four wide ones; the default font must
  // tell them apart. This shows that fontPath really selects the font that measures.
  EXPECT_EQ(monoService.font()->measure("iiii"), monoService.font()->measure("WWWW"));
  EXPECT_LT(sansService.font()->measure("iiii"), sansService.font()->measure("WWWW"));

  PanelSettings missing;
  missing.fontPath = "/nonexistent/font.ttf";
  // A font that cannot be loaded does not stop construction. The service reports it through a null
  // font and an error that names the path.
  PanelService broken(missing);
  EXPECT_EQ(broken.font(), nullptr);
  EXPECT_NE(broken.fontError().find("/nonexistent/font.ttf"), std::string::npos);
}

TEST(PanelService, DrawingOutsideTheDrawCallbackIsAFault) {
  AboutRun run;
  FakeModule module;
  const Activation& outcome = run.runInActivation([&](quorlex::GlobalLookup global) {
    module.build(global, 20, 20);
    module.services->drawOps->putPixelRGB(module.panel, 1, 2, 3, 0, 0);
    module.services->drawOps->fillRectRGB(module.panel, 1, 2, 3, 0, 0, 4, 4);
    module.services->drawOps->printText(module.panel, "x", quorlex::kTextBlack, 0, 0);
    // Measuring outside a drawing is fine.
    module.services->drawOps->measureText(module.panel, "x");
    // The run draws the rectangle again, this time inside the callback. The count of exactly 3
    // below shows that this drawing and the measureText call add no fault.
    module.run();
    module.services->destroyPanel(module.panel);
  });
  EXPECT_EQ(outcome.faults.size(), 3u);
  EXPECT_TRUE(hasFault(outcome, "putPixelRGB: panel 1 drawn outside its draw callback"));
  EXPECT_TRUE(hasFault(outcome, "fillRectRGB: panel 1 drawn outside"));
  EXPECT_TRUE(hasFault(outcome, "printText: panel 1 drawn outside"));
}

TEST(PanelService, UseAfterDestroyAndPanelsNeverDestroyedAreFaults) {
  AboutRun run;
  FakeModule module;
  // Held by value, since the second activation below assigns to the same variable.
  Activation outcome = run.runInActivation([&](quorlex::GlobalLookup global) {
    module.build(global, 20, 20);
    module.services->destroyPanel(module.panel);
    std::int32_t value = 0;
    module.services->getPanelAttribute(module.panel, quorlex::kPanelWidth, &value);
    module.services->openPanel(module.panel, 16);
    module.services->destroyPanel(module.panel);
  });
  // The whole list is compared, so the first, proper destroyPanel must add nothing and the panel
  // must not be reported again at return.
  EXPECT_EQ(outcome.faults,
            (std::vector<std::string>{"getPanelAttribute: panel 1 used after it was destroyed",
                                      "openPanel: panel 1 used after it was destroyed",
                                      "destroyPanel: panel 1 used after it was destroyed"}));

  FakeModule kept;
  // A second activation in the same run: its faults must start from an empty list, without the
  // three found before.
  outcome = run.runInActivation([&](quorlex::GlobalLookup global) {
    kept.build(global, 20, 20);
    // The address of a local integer is a pointer the host never gave out, so it has to be turned
    // down as no handle at all, unlike a stale one.
    int bogus = 0;
    kept.services->closePanel(&bogus);
  });
  EXPECT_EQ(outcome.faults,
            (std::vector<std::string>{"closePanel: not a panel handle",
                                      "panel \"fake\" was never destroyed (destroyPanel)"}));
  ASSERT_EQ(outcome.facts.events.size(), 2u);
  // The missing call is named although the module never made it. The phase tells the two kinds
  // apart: this fault is found when the activation returns, not during a call.
  EXPECT_EQ(outcome.facts.events[1].call, "destroyPanel");
  EXPECT_EQ(outcome.facts.events[1].phase, Phase::kAtReturn);
}

TEST(PanelService, EventsOnAClosedPanelAreAFault) {
  AboutRun run;
  FakeModule module;
  const Activation& outcome = run.runInActivation([&](quorlex::GlobalLookup global) {
    module.build(global, 20, 20);
    // The panel is built but not opened. The call must come back with a fault and without running
    // the draw callback, which the zero draws confirm.
    module.services->handlePanelEvents(module.panel, 3);
    module.services->destroyPanel(module.panel);
  });
  EXPECT_EQ(outcome.faults, std::vector<std::string>{"handlePanelEvents: panel 1 is not open"});
  EXPECT_EQ(module.draws, 0);
}

}  // namespace
}  // namespace quorlex_test
