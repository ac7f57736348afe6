// The About server driven through the headless panel services: layout,
// placement, text, dividers, keys and failure paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "support/about_run.h"

namespace quorlex_test {
namespace {

using namespace modhost;

using quorlex::kEnterKey;
using quorlex::kTextBlack;
using quorlex::kTextYellow;

// The value the module gave attribute `code`, the n-th time it set it.
long long setAttribute(AboutRun& run, int code, int n = 0) {
  // The counter moves only when the code matches, because && stops before seen++ otherwise. n
  // counts from 0, so n = 1 finds the second setting of that attribute.
  int seen = 0;
  for (const PanelCall& call : run.callsNamed("setPanelAttribute")) {
    if (call.args[0] == code && seen++ == n) return call.args[1];
  }
  // This marks the test as failed without ending it; the -1 then goes on into the caller's
  // comparisons.
  ADD_FAILURE() << "attribute " << code << " set fewer than " << n + 1 << " times";
  return -1;
}

// Returns 0 when nothing was measured. The widest line decides the width the module asks for, so
// tests derive the expected width from this instead of relying on one font's metrics.
int widestMeasured(AboutRun& run) {
  std::int64_t widest = 0;
  for (const PanelCall& call : run.callsNamed("measureText"))
    widest = std::max(widest, call.result);
  return static_cast<int>(widest);
}

// Vertical positions depend on the line height alone, so fixing it lets tests state them as plain
// numbers while the text still uses the real font for its widths.
PanelSettings withLineHeight(int lineHeight) {
  PanelSettings settings;
  settings.lineHeight = lineHeight;
  return settings;
}

TEST(AboutServer, OtherVersionsReturnOneAndCallNothing) {
  // The values lie on both sides of the accepted version 3, and one is negative. The refusal has
  // to come before the first lookup, so the log holds nothing between activation and return.
  for (int version : {0, 2, 4, -3}) {
    AboutRun run;
    EXPECT_EQ(run.runAbout(version), 1) << version;
    EXPECT_TRUE(run.lookups().empty()) << version;
    EXPECT_EQ(run.host().calls().ops(), (std::vector<std::string>{"activate", "return"}))
        << version;
  }
}

TEST(AboutServer, ShowsItsPanelAndLeavesNothingBehind) {
  AboutRun run;
  EXPECT_EQ(run.runAbout(), 0);
  EXPECT_EQ(run.lookups(), std::vector<std::string>{"LWPanelServices"});
  ASSERT_EQ(run.panels().panels().size(), 1u);
  const PanelState& panel = *run.panels().panels()[0];
  EXPECT_EQ(panel.title, "About Quorlex");
  EXPECT_TRUE(panel.destroyed);
  // With no keys queued, the host closes the panel right after its first drawing.
  EXPECT_EQ(panel.drawCount, 1);
  // The streamed text is evaluated only when the check fails, and then there is a fault at index 0
  // to show.
  EXPECT_TRUE(run.outcome().faults.empty()) << run.outcome().faults[0];
}

TEST(AboutServer, ReadsNoLocalRecord) {
  AboutRun run;
  run.panels().setKeys({kEnterKey});
  modhost::ActivationRequest request;
  // A null record would make the server fail if it read it; it has to work from the global lookup
  // alone.
  request.local = modhost::LocalRecord::kNull;
  modhost::Activation outcome = run.host().activate(serverNamed(kAbout), request);
  EXPECT_EQ(outcome.result, 0);
  EXPECT_TRUE(outcome.faults.empty());
  // Enter closes the panel from the key callback, and a closed panel is not drawn again, so one
  // drawing remains.
  EXPECT_EQ(run.drawingCount(), 1);
  EXPECT_EQ(run.callsNamed("closePanel").size(), 1u);
}

// The host's call log holds the panel calls the way it holds mesh calls.
TEST(AboutServer, PanelCallsGoToTheHostsCallLog) {
  AboutRun run(withLineHeight(12));
  run.panels().setKeys({' '});
  run.runAbout();
  const modhost::CallLog& log = run.host().calls();
  // The space key causes a second drawing, and each of the two sets 20000 pixels for the logo. The
  // logo is drawn anew each time, not kept from the first drawing.
  EXPECT_EQ(log.count("putPixelRGB"), 40000u);
  EXPECT_EQ(log.count("drawCallback"), 2u);
  std::vector<std::string> lines;
  for (const modhost::HostCall& call : log.calls()) lines.push_back(call.toString());
  auto has = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(has("globalLookup(\"LWPanelServices\", 0) -> record"));
  EXPECT_TRUE(has("createPanel(\"About Quorlex\") -> panel 1"));
  EXPECT_TRUE(has("getDisplayInfo() -> 1920 x 1080, line height 12"));
  // At line height 12 the 11 texts and one empty line take 144 and the three dividers 17 each, 195
  // in all; adding 45 gives 240.
  EXPECT_TRUE(has("setPanelAttribute(panel 1, 3, 240)"));
  EXPECT_TRUE(has("openPanel(panel 1, 16) -> 1"));
  EXPECT_TRUE(has("keyCallback(panel 1, 32)"));
  // The x position depends on the font, so it is taken from the recorded call, while colour and
  // top are fixed. This compares the wording of the two logs more than the position.
  EXPECT_TRUE(has("printText(panel 1, \"Quorlex\", 4146, " +
                  std::to_string(run.callsNamed("printText")[0].args[1]) + ", 10)"));
  EXPECT_EQ(log.of("putPixelRGB")[0].args[0], "panel 1");
  // destroyPanel must be the last thing the server does before it returns.
  EXPECT_EQ(lines[lines.size() - 2], "destroyPanel(panel 1)");
  EXPECT_EQ(lines.back(), "return(KZ-R_AboutQuorlex) -> 0");
}

// The calls outside the drawings, in order: create, lay out, install the
// callbacks, centre, open, place again, run, destroy.
TEST(AboutServer, BuildsOpensAndDestroysThePanelInOrder) {
  AboutRun run(withLineHeight(14));
  run.runAbout();
  std::vector<std::string> sequence;
  for (const PanelCall& call : run.panelCalls()) {
    // The first drawing happens inside handlePanelEvents, so stopping here leaves just the calls
    // that build and open the panel.
    if (call.operation == "drawCallback") break;
    std::string entry = call.operation;
    if (call.operation.ends_with("Attribute")) entry += " " + std::to_string(call.args[0]);
    if (call.operation == "measureText") {
      // A run of measurements counts as one step, so the expected list does not depend on how many
      // lines the text has.
      if (!sequence.empty() && sequence.back() == "measureText") continue;
    }
    sequence.push_back(entry);
  }
  // The size is read back before the position is set, since the host may have made the panel
  // larger than asked. The position appears on both sides of openPanel, so it is set again once
  // the panel is open.
  const std::vector<std::string> expected = {"createPanel",         "getDisplayInfo",
                                             "measureText",         "setPanelAttribute 2",
                                             "setPanelAttribute 3", "setPanelAttribute 12",
                                             "setPanelAttribute 7", "setPanelAttribute 13",
                                             "getDisplayInfo",      "getPanelAttribute 2",
                                             "getPanelAttribute 3", "setPanelAttribute 0",
                                             "setPanelAttribute 1", "openPanel",
                                             "setPanelAttribute 0", "setPanelAttribute 1",
                                             "handlePanelEvents"};
  EXPECT_EQ(sequence, expected);
  // Each pass measures all 11 text lines, in the layout as in a drawing, so the total has to be a
  // multiple of 11.
  EXPECT_EQ(run.callsNamed("measureText").size() % 11, 0u);
  EXPECT_EQ(run.callsNamed("openPanel")[0].args[0], 16);
  EXPECT_EQ(run.callsNamed("handlePanelEvents")[0].args[0], 3);
  EXPECT_EQ(run.callsNamed("createPanel")[0].text, "About Quorlex");
  EXPECT_EQ(run.panelCalls().back().operation, "destroyPanel");
}

// The height is the one asked for through attribute 3; textTop is where the first line is printed.
// The expected numbers stand in the instantiation below.
struct SizeCase {
  int lineHeight;
  int height;
  int textTop;
};

// GoogleTest uses this to name the parameter in a failure message.
std::ostream& operator<<(std::ostream& out, const SizeCase& c) {
  return out << "lineHeight " << c.lineHeight;
}

class AboutPanelSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(AboutPanelSize, FollowsTheLineHeight) {
  const SizeCase& c = GetParam();
  AboutRun run(withLineHeight(c.lineHeight));
  run.runAbout();
  // The 120 is what the panel needs beside the widest line; the panel asks for this before the
  // host adds any extra.
  EXPECT_EQ(setAttribute(run, 2), widestMeasured(run) + 120);
  EXPECT_EQ(setAttribute(run, 3), c.height);
  std::vector<PanelCall> printed = named(run.drawing(0), "printText");
  ASSERT_EQ(printed.size(), 11u);
  EXPECT_EQ(printed[0].args[2], c.textTop);
  // An empty line after the name; a divider after the description.
  EXPECT_EQ(printed[1].args[2], c.textTop + 2 * c.lineHeight);
  // The third text has the name, the empty line and the description above it, then a divider of
  // one line height plus 5. At line height 10 that makes 15 + 30 + 15 = 60.
  EXPECT_EQ(printed[2].args[2], c.textTop + 3 * c.lineHeight + c.lineHeight + 5);
}

// The block is 15 line heights plus 3 x 5 for the dividers. At 11 that is 180, which fits beside
// the 200 rows of the logo, so the top is (200 - 180 - 4) / 2 = 8 and the height 245. At 12 it is
// 195, which no longer fits with the margin of 10, so the top is 10 and the height 195 + 45 = 240.
// The pair 11 and 12 marks the switch.
INSTANTIATE_TEST_SUITE_P(LineHeights, AboutPanelSize,
                         ::testing::Values(SizeCase{10, 245, 15}, SizeCase{11, 245, 8},
                                           SizeCase{12, 240, 10}, SizeCase{13, 255, 10},
                                           SizeCase{20, 360, 10}));

TEST(AboutServer, CentresThePanelAsTheHostReportsIt) {
  PanelSettings settings = withLineHeight(11);
  settings.displayWidth = 1280;
  settings.displayHeight = 1024;
  // The width asked for depends on the font, so a first run finds it out and the second adds just
  // what is missing to 401. Line height 11 asks for a height of 245.
  AboutRun probe(settings);
  probe.runAbout();
  // Make the host report 401 x 285 whatever width the module asks for.
  settings.extraWidth = 401 - static_cast<int>(setAttribute(probe, 2));
  settings.extraHeight = 285 - 245;
  AboutRun run(settings);
  run.runAbout();
  for (int n : {0, 1}) {
    // Each half is truncated on its own: 1280 / 2 - 401 / 2 = 640 - 200 = 440, where (1280 - 401)
    // / 2 would give 439. Likewise 512 - 142 = 370. The odd sizes are chosen to tell the two
    // formulas apart, and both placements, before and after opening, must agree.
    EXPECT_EQ(setAttribute(run, 0, n), 440) << n;
    EXPECT_EQ(setAttribute(run, 1, n), 370) << n;
  }
  const PanelState& panel = *run.panels().panels()[0];
  EXPECT_EQ(panel.x, 440);
  EXPECT_EQ(panel.y, 370);
  EXPECT_EQ(panel.framebuffer.width(), 401);
  EXPECT_EQ(panel.framebuffer.height(), 285);
}

// Every line measures 80 except the name, 51; the host adds 120 to the 200
// asked for, so the text column is 200 wide.
TEST(AboutServer, CentresEachHalfTruncated) {
  PanelSettings settings = withLineHeight(12);
  settings.textWidth = [](const char* text) { return std::string(text) == "Quorlex" ? 51 : 80; };
  // The panel asks for 80 + 120 = 200 and gets 320; without the 120 beside the text, the column is
  // 200.
  settings.extraWidth = 120;
  AboutRun run(settings);
  run.runAbout();
  EXPECT_EQ(setAttribute(run, 2), 200);
  std::vector<PanelCall> printed = named(run.drawing(0), "printText");
  ASSERT_EQ(printed[0].text, "Quorlex");
  // 200 / 2 - 51 / 2 + 110 = 100 - 25 + 110 = 185. Halving the difference instead would give 74 +
  // 110 = 184.
  EXPECT_EQ(printed[0].args[1], 185);
  EXPECT_EQ(printed[1].args[1], 170);  // 100 - 40 + 110
}

TEST(AboutServer, DrawsEngravedDividersAcrossTheColumn) {
  for (int extra : {0, 60}) {
    PanelSettings settings = withLineHeight(13);
    settings.extraWidth = extra;
    AboutRun run(settings);
    run.runAbout();
    // What the module draws has to follow the reported width, so the extra is added to the width
    // it asked for.
    int panelWidth = static_cast<int>(setAttribute(run, 2)) + extra;
    std::vector<PanelCall> calls = run.drawing(0);
    std::vector<PanelCall> printed = named(calls, "printText");
    std::vector<PanelCall> rects = named(calls, "fillRectRGB");
    // Three dividers of three rectangles each. The list is in drawing order, so divider d owns
    // entries 3d to 3d + 2: dark grey, black, light grey.
    ASSERT_EQ(rects.size(), 9u);
    // The dividers sit below the description, the rights notice and the
    // e-mail line.
    const int lineTops[] = {static_cast<int>(printed[1].args[2]) + 13,
                            static_cast<int>(printed[3].args[2]) + 13,
                            static_cast<int>(printed[5].args[2]) + 13};
    const PanelState& panel = *run.panels().panels()[0];
    const Framebuffer& fb = panel.framebuffer;
    const Rgb background = run.panels().settings().background;
    // The black line runs from column 120 up to this, which makes it the panel width less 140. The
    // grey lines begin one column later and end one earlier.
    int right = panelWidth - 20;  // one past the black line
    for (int d = 0; d < 3; ++d) {
      int y = lineTops[d];
      SCOPED_TRACE("divider " + std::to_string(d) + ", extra width " + std::to_string(extra));
      EXPECT_EQ(rects[3 * d].args,
                (std::vector<std::int64_t>{100, 100, 100, 121, y + 7, right - 122, 1}));
      EXPECT_EQ(rects[3 * d + 1].args,
                (std::vector<std::int64_t>{0, 0, 0, 120, y + 8, right - 120, 1}));
      EXPECT_EQ(rects[3 * d + 2].args,
                (std::vector<std::int64_t>{200, 200, 200, 121, y + 9, right - 122, 1}));
      // The raster is checked on both sides of each end, so a rectangle one pixel too long or too
      // short is caught even if the recorded arguments look right. The grey rows end at right - 2
      // and the black one at right - 1.
      EXPECT_EQ(fb.pixel(121, y + 7), (Rgb{100, 100, 100}));
      EXPECT_EQ(fb.pixel(120, y + 7), background);
      EXPECT_EQ(fb.pixel(right - 2, y + 7), (Rgb{100, 100, 100}));
      EXPECT_EQ(fb.pixel(right - 1, y + 7), background);
      EXPECT_EQ(fb.pixel(119, y + 8), background);
      EXPECT_EQ(fb.pixel(120, y + 8), (Rgb{0, 0, 0}));
      EXPECT_EQ(fb.pixel(right - 1, y + 8), (Rgb{0, 0, 0}));
      EXPECT_EQ(fb.pixel(right, y + 8), background);
      EXPECT_EQ(fb.pixel(121, y + 9), (Rgb{200, 200, 200}));
      EXPECT_EQ(fb.pixel(right - 2, y + 9), (Rgb{200, 200, 200}));
      EXPECT_EQ(fb.pixel(right - 1, y + 9), background);
      // The rows just above and below the divider are still background, so it is exactly three
      // pixels high at this line height.
      EXPECT_EQ(fb.pixel(200, y + 6), background);
      EXPECT_EQ(fb.pixel(200, y + 10), background);
    }
  }
}

// A host that reports a panel narrower than the margins: the dividers'
// widths (W - 140 for the black line, W - 142 for the grey ones) stop at 0.
TEST(AboutServer, DividersOfANarrowPanelAreNeverNegative) {
  PanelSettings settings = withLineHeight(13);
  AboutRun probe(settings);
  probe.runAbout();
  // The extra width is worked out from this so that the host reports exactly the width under test;
  // it is negative where that is less than the module asks for.
  const int asked = static_cast<int>(setAttribute(probe, 2));
  // The widths straddle both limits: 60 and 139 give 0 for all rows, 141 gives 1 for black and 0
  // for grey, and 143 gives 3 and 1.
  for (int reported : {60, 139, 141, 143}) {
    SCOPED_TRACE("reported width " + std::to_string(reported));
    settings.extraWidth = reported - asked;
    AboutRun run(settings);
    EXPECT_EQ(run.runAbout(), 0);
    std::vector<PanelCall> rects = named(run.drawing(0), "fillRectRGB");
    ASSERT_EQ(rects.size(), 9u);
    for (std::size_t i = 0; i < rects.size(); ++i) {
      // The black row is the middle one of each group of three.
      const bool black = i % 3 == 1;
      EXPECT_EQ(rects[i].args[5], std::max(0, reported - (black ? 140 : 142))) << i;
    }
    EXPECT_TRUE(run.outcome().faults.empty());
  }
}

TEST(AboutServer, WiderPanelWidensTheTextColumn) {
  AboutRun narrow(withLineHeight(13));
  narrow.runAbout();
  PanelSettings settings = withLineHeight(13);
  settings.extraWidth = 61;
  AboutRun wide(settings);
  wide.runAbout();
  std::vector<PanelCall> a = named(narrow.drawing(0), "printText");
  std::vector<PanelCall> b = named(wide.drawing(0), "printText");
  ASSERT_EQ(a.size(), b.size());
  // The column is what the host reports less the 120 beside it. The odd extra of 61 makes
  // truncation matter for one of the two panels.
  int columnWidth = static_cast<int>(setAttribute(wide, 2)) + 61 - 120;
  for (std::size_t i = 0; i < b.size(); ++i) {
    // In a drawing the lines are measured and printed in the same order, so equal indexes belong
    // to the same text.
    int measured = static_cast<int>(named(wide.drawing(0), "measureText")[i].result);
    EXPECT_EQ(b[i].args[1], columnWidth / 2 - measured / 2 + 110) << b[i].text;
    // The texts are as wide as before, so half the extra width, 30 or 31 pixels, moves each line
    // to the right; the tops must not change.
    EXPECT_GT(b[i].args[1], a[i].args[1]) << b[i].text;
    EXPECT_EQ(b[i].args[2], a[i].args[2]) << b[i].text;
  }
}

TEST(AboutServer, NameInYellowAndTheRestInBlackOnEveryDrawing) {
  AboutRun run(withLineHeight(14));
  // The first two keys each cause a redraw, and Enter closes the panel without one, so there are
  // three drawings.
  run.panels().setKeys({' ', 'a', kEnterKey});
  run.runAbout();
  ASSERT_EQ(run.drawingCount(), 3);
  for (int n = 0; n < 3; ++n) {
    std::vector<PanelCall> printed = named(run.drawing(n), "printText");
    ASSERT_EQ(printed.size(), 11u) << n;
    EXPECT_EQ(printed[0].text, "Quorlex");
    // Checked on each drawing: had the colour or the place in the list carried over from the one
    // before, the second or third would differ.
    EXPECT_EQ(printed[0].args[0], kTextYellow) << n;
    for (std::size_t i = 1; i < printed.size(); ++i)
      EXPECT_EQ(printed[i].args[0], kTextBlack) << n << printed[i].text;
  }
  // Yellow reaches the raster for the name line only.
  const PanelState& panel = *run.panels().panels()[0];
  // The raster shows the last drawing, so the name's position is taken from drawing 2.
  const Framebuffer& fb = panel.framebuffer;
  int nameTop = static_cast<int>(named(run.drawing(2), "printText")[0].args[2]);
  int yellowInName = 0;
  int yellowElsewhere = 0;
  for (int y = 0; y < fb.height(); ++y) {
    // Columns left of 110 hold the logo, whose colours say nothing about the text.
    for (int x = 110; x < fb.width(); ++x) {
      // Pixels of exactly the text yellow are sorted by row: the 14 rows of the name line, or
      // anywhere else.
      if (fb.pixel(x, y) != kTextYellowRgb) continue;
      (y >= nameTop && y < nameTop + 14 ? yellowInName : yellowElsewhere)++;
    }
  }
  EXPECT_GT(yellowInName, 20);
  EXPECT_EQ(yellowElsewhere, 0);
}

struct KeyCase {
  int key;
  bool closes;
};

std::ostream& operator<<(std::ostream& out, const KeyCase& c) {
  return out << "key 0x" << std::hex << c.key;
}

class AboutPanelKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(AboutPanelKeys, OnlyEnterInTheLowBitsCloses) {
  const KeyCase& c = GetParam();
  AboutRun run;
  // The space behind the tested key tells the outcomes apart. A key that closes leaves it unread,
  // giving one callback and one drawing. Otherwise both keys are delivered, giving two callbacks
  // and three drawings, and the host closes the panel.
  run.panels().setKeys({c.key, ' '});
  run.runAbout();
  EXPECT_EQ(run.callsNamed("closePanel").size(), c.closes ? 1u : 0u);
  EXPECT_EQ(run.callsNamed("hostClosesPanel").size(), c.closes ? 0u : 1u);
  EXPECT_EQ(run.callsNamed("keyCallback").size(), c.closes ? 1u : 2u);
  EXPECT_EQ(run.drawingCount(), c.closes ? 1 : 3);
  EXPECT_TRUE(run.outcome().faults.empty());
}

// 0x1000D and 0xFFFF000D carry other bits from bit 16 up and must still count as Enter; the second
// is negative as an int and needs the cast to fit in the braces. 0x0D00 has the 13 in the wrong
// byte, and 10 is a line feed, so neither closes the panel.
INSTANTIATE_TEST_SUITE_P(Keys, AboutPanelKeys,
                         ::testing::Values(KeyCase{13, true}, KeyCase{0x1000D, true},
                                           KeyCase{static_cast<int>(0xFFFF000Du), true},
                                           KeyCase{10, false}, KeyCase{0x0D00, false},
                                           KeyCase{0x1000C, false}, KeyCase{27, false},
                                           KeyCase{0, false}));

TEST(AboutServer, WithoutPanelServicesShowsNothing) {
  AboutRun run;
  // The false argument withholds the panel services while the lookup itself still works. The
  // server asks once, gets nothing and returns 0: this is no error to it, unlike a wrong version,
  // which returns 1.
  EXPECT_EQ(run.runAbout(3, false), 0);
  EXPECT_EQ(run.lookups(), std::vector<std::string>{"LWPanelServices"});
  EXPECT_TRUE(run.panelCalls().empty());
}

TEST(AboutServer, WithoutAGlobalLookupShowsNothing) {
  AboutRun run;
  modhost::ActivationRequest request;
  // Here there is not even a lookup function to call, so the server has to test the pointer before
  // using it; the log shows that it asks for nothing.
  request.nullGlobalLookup = true;
  modhost::Activation outcome = run.host().activate(serverNamed(kAbout), request);
  EXPECT_EQ(outcome.result, 0);
  EXPECT_TRUE(outcome.faults.empty());
  EXPECT_EQ(run.host().calls().ops(), (std::vector<std::string>{"activate", "return"}));
  EXPECT_TRUE(run.panelCalls().empty());
}

TEST(AboutServer, WhenNoPanelIsMadeShowsNothing) {
  PanelSettings settings;
  settings.refuseCreatePanel = true;
  AboutRun run(settings);
  EXPECT_EQ(run.runAbout(), 0);
  // The refused createPanel is the only panel call: with no handle the server must not ask for
  // display information, set attributes or destroy anything.
  ASSERT_EQ(run.panelCalls().size(), 1u);
  EXPECT_EQ(run.panelCalls()[0].operation, "createPanel");
  EXPECT_TRUE(run.outcome().faults.empty());
}

// The host failing inside the module's measureText (its text measure
// throws) does not unwind through the module: each such call is a fault
// that names it and measures 0, and the module still shows and destroys
// its panel.
TEST(AboutServer, AHostFailureInACallIsAFaultNotACrash) {
  PanelSettings settings = withLineHeight(14);
  // The return type is spelled out because the body only throws, and a deduced void would not fit
  // the setting.
  settings.textWidth = [](const char*) -> int { throw std::bad_alloc(); };
  AboutRun run(settings);
  run.panels().setKeys({kEnterKey});
  EXPECT_EQ(run.runAbout(), 0);
  const modhost::HostFacts& facts = run.outcome().facts;
  // Without at least one event the loop below would pass without checking anything.
  ASSERT_GT(facts.events.size(), 0u);
  // The failed calls are recorded like the others, so the number of faults must equal the number
  // of measureText calls.
  EXPECT_EQ(facts.faults, run.callsNamed("measureText").size());  // every one, and no other
  for (const modhost::ProtocolEvent& event : facts.events) {
    EXPECT_EQ(event.call, "measureText") << event.message;
    EXPECT_EQ(event.message,
              "measureText could not be served: the host failed (out of memory); the call was "
              "refused");
  }
  for (const PanelCall& call : run.callsNamed("measureText")) EXPECT_EQ(call.result, 0);
  // With each text measuring 0 the panel is still laid out and drawn once, and Enter then closes
  // it without a redraw.
  EXPECT_EQ(run.drawingCount(), 1);
  ASSERT_EQ(run.panels().panels().size(), 1u);
  EXPECT_TRUE(run.panels().panels()[0]->destroyed);
}

}  // namespace
}  // namespace quorlex_test
