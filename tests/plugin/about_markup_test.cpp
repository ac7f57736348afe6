// AboutPanel with lists of its own: how entries are told apart, measured
// and drawn. Uses the module's code directly with the headless panels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "about/about_panel.h"
#include "about/about_text.h"
#include "support/about_run.h"

namespace quorlex_test {
namespace {

using namespace modhost;

using quorlex::AboutEntry;
using quorlex::classifyAboutEntry;

TEST(AboutMarkup, TagsAreWholeEntriesInAnyCase) {
  struct Case {
    const char* entry;
    AboutEntry kind;
  };
  // The near misses each rule out a looser match: "<HDIV><HDIV>" and the trailing blank a prefix
  // comparison, the leading blank a trimmed one, "<HDIV" and "HDIV" one that ignores a bracket.
  // Unknown tags and the empty string are ordinary text, so they take up a line.
  const Case cases[] = {
      {"<HDIV>", AboutEntry::kDivider},
      {"<hdiv>", AboutEntry::kDivider},
      {"<HdIv>", AboutEntry::kDivider},
      {"<VTAB>", AboutEntry::kEmptyLine},
      {"<vtab>", AboutEntry::kEmptyLine},
      {"<YELLOW>", AboutEntry::kYellow},
      {"<yellow>", AboutEntry::kYellow},
      {"<BLACK>", AboutEntry::kBlack},
      {"<Black>", AboutEntry::kBlack},
      {"<HDIV> ", AboutEntry::kTextLine},
      {" <HDIV>", AboutEntry::kTextLine},
      {"<HDIV", AboutEntry::kTextLine},
      {"<HDIV><HDIV>", AboutEntry::kTextLine},
      {"HDIV", AboutEntry::kTextLine},
      {"", AboutEntry::kTextLine},
      {"<RED>", AboutEntry::kTextLine},
      {"Quorlex", AboutEntry::kTextLine},
  };
  for (const Case& c : cases)
    EXPECT_EQ(classifyAboutEntry(c.entry), c.kind) << '"' << c.entry << '"';
}

TEST(AboutMarkup, TheListHoldsSeventeenEntriesInOrder) {
  std::vector<std::string> entries;
  // The list has no stored length; a null pointer ends it and is not counted among the 17.
  for (const char* const* e = quorlex::AboutText; *e != nullptr; ++e) entries.push_back(*e);
  // Fatal on a mismatch, because the checks below index up to entry 16.
  ASSERT_EQ(entries.size(), 17u);
  EXPECT_EQ(entries[0], "<YELLOW>");
  EXPECT_EQ(entries[1], "Quorlex");
  EXPECT_EQ(entries[4], "Modeling Selection Tools for Lightwave 3D");
  EXPECT_EQ(entries[6], "Jan 31 2002");
  EXPECT_EQ(entries[7], "Copyright (C) 2002 KZ-R. All rights reserved.");
  EXPECT_EQ(entries[9], "www.kz-r.example");
  EXPECT_EQ(entries[10], "quorlex@kz-r.example");
  EXPECT_EQ(entries[16], "SelectedConnectedWithSelectionSet");
  int tags = 0;
  for (const std::string& e : entries)
    tags += classifyAboutEntry(e.c_str()) != AboutEntry::kTextLine;
  EXPECT_EQ(tags, 6);
}

// Callers dereference the result directly, so it is for runs in which the host provides the
// service.
quorlex::PanelServices* panelServices(quorlex::GlobalLookup global) {
  return static_cast<quorlex::PanelServices*>(global(quorlex::kPanelServicesName, 0));
}

// Small letters make a divider; a tag with a blank is shown as text; colour
// starts black on each drawing.
TEST(AboutMarkup, PanelDrawsTagsInAnyCaseAndShowsNearTags) {
  PanelSettings settings;
  // A fixed line height makes the expected positions independent of the font.
  settings.lineHeight = 20;
  AboutRun run(settings);
  // One key that does not close the panel gives a second drawing, which is needed to see whether
  // the colour is reset.
  run.panels().setKeys({' '});
  const char* const lines[] = {"first",   "<hdiv>", "<Yellow>", "second", "<black>",
                               "<HDIV> ", "<vTab>", "<yellow>", "third",  nullptr};
  run.runInActivation([&](quorlex::GlobalLookup global) {
    // The object's lifetime does all the work: the panel is built, shown and destroyed before the
    // lambda ends, so the host finds nothing left over when the activation returns.
    quorlex::AboutPanel panel(panelServices(global), "Test", lines);
  });
  EXPECT_TRUE(run.outcome().faults.empty());
  EXPECT_EQ(run.callsNamed("createPanel")[0].text, "About Test");
  // Four text lines (20 each), one divider (25), one empty line (20): 125,
  // less than the logo, so the block is centred against it.
  std::vector<PanelCall> sets = run.callsNamed("setPanelAttribute");
  // Attribute 3 is the height. The block is lower than the 200 rows of the logo, so the logo
  // decides: 200 + 45 = 245.
  EXPECT_EQ(sets[1].args, (std::vector<std::int64_t>{3, 245}));
  std::vector<PanelCall> printed = run.callsNamed("printText");
  ASSERT_EQ(printed.size(), 8u);  // two drawings
  // Integer division gives 71 / 2 = 35. The four texts then start at 35, 80, 100 and 140: the
  // divider adds 25 between the first two, and the empty line adds 20 before the last.
  int top = (200 - 125 - 4) / 2;
  const std::vector<std::string> texts = {"first", "second", "<HDIV> ", "third"};
  // The drawing ends in yellow; the redraw starts in black again.
  const std::vector<std::int64_t> colours = {quorlex::kTextBlack, quorlex::kTextYellow,
                                             quorlex::kTextBlack, quorlex::kTextYellow};
  const std::vector<std::int64_t> tops = {top, top + 45, top + 65, top + 105};
  // Entries 0 to 3 belong to the first drawing and 4 to 7 to the redraw. Entry 4 is the telling
  // one: it follows a yellow line and must be black.
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(printed[i].text, texts[i % 4]);
    EXPECT_EQ(printed[i].args[0], colours[i % 4]) << i;
    EXPECT_EQ(printed[i].args[2], tops[i % 4]) << i;
  }
  std::vector<PanelCall> rects = run.callsNamed("fillRectRGB");
  ASSERT_EQ(rects.size(), 6u);
  // Each divider makes three rectangles, so index 1 is the black row of the first drawing, and
  // argument 4 is its y: 35 + 20 + 8 = 63.
  EXPECT_EQ(rects[1].args[4], top + 20 + 8);
}

// The block is centred against the logo only while it is, with its top
// margin, shorter than the logo.
TEST(AboutMarkup, LayoutAroundTheLogoHeight) {
  struct Case {
    int lineCount;
    int textTop;
    int height;
  };
  // With 10 per line, 18 lines make 180; with the margin of 10 that is 190, below 200, so the top
  // is (200 - 180 - 4) / 2 = 8. With 19 lines the sum reaches 200, so the top is the plain margin
  // and the height 190 + 45 = 235, less than for 18 lines. With no lines the top would be 98, but
  // nothing is printed there to check.
  for (Case c : {Case{18, 8, 245}, Case{19, 10, 235}, Case{20, 10, 245}, Case{0, 98, 245}}) {
    PanelSettings settings;
    settings.lineHeight = 10;
    settings.textWidth = [](const char* text) {
      return static_cast<int>(std::string(text).size()) * 3;
    };
    AboutRun run(settings);
    std::vector<std::string> texts;
    for (int i = 0; i < c.lineCount; ++i)
      texts.push_back(std::string(static_cast<std::size_t>(i % 7 + 1), 'x'));
    // The pointers are collected only after texts is complete. Taken during the first loop, they
    // could dangle when the vector grows and moves its short strings.
    std::vector<const char*> lines;
    for (const std::string& t : texts) lines.push_back(t.c_str());
    lines.push_back(nullptr);
    run.runInActivation([&](quorlex::GlobalLookup global) {
      quorlex::AboutPanel panel(panelServices(global), "Test", lines.data());
    });
    std::vector<PanelCall> sets = run.callsNamed("setPanelAttribute");
    SCOPED_TRACE(c.lineCount);
    // The longest text has 7 letters at 3 pixels each, hence 21, plus 120 for everything beside
    // the text column. An empty list leaves just the 120.
    EXPECT_EQ(sets[0].args, (std::vector<std::int64_t>{2, (c.lineCount ? 21 : 0) + 120}));
    EXPECT_EQ(sets[1].args, (std::vector<std::int64_t>{3, c.height}));
    std::vector<PanelCall> printed = run.callsNamed("printText");
    ASSERT_EQ(printed.size(), static_cast<std::size_t>(c.lineCount));
    // With no lines there is no first printText call to index.
    if (c.lineCount > 0) {
      EXPECT_EQ(printed[0].args[2], c.textTop);
    }
  }
}

// drawDivider on its own: rows of thickness / 3, at least 1, the grey ones
// one pixel shorter at each end.
struct DividerRun {
  // Unset until the activation supplies the service, and needed by the draw callback, so it must
  // be stored before the panel is opened.
  const quorlex::PanelDrawOps* drawOps;
  int thickness;
  static void draw(quorlex::PanelHandle panel, void* data, int) {
    auto* run = static_cast<DividerRun*>(data);
    quorlex::AboutPanel::drawDivider(panel, run->drawOps, 10, 30, 40, run->thickness);
  }
};

TEST(AboutMarkup, DividerRowsAndExtents) {
  struct Case {
    int thickness;
    int rowHeight;
  };
  // 6 / 3 gives rows of 2; thickness 1, 2 and 0 all divide to 0 and are raised to 1, so a divider
  // never vanishes.
  for (Case c : {Case{1, 1}, Case{2, 1}, Case{3, 1}, Case{6, 2}, Case{0, 1}}) {
    AboutRun host;
    DividerRun run{nullptr, c.thickness};
    host.runInActivation([&](quorlex::GlobalLookup global) {
      quorlex::PanelServices* s = panelServices(global);
      run.drawOps = s->drawOps;
      quorlex::PanelHandle panel = s->createPanel("divider", s);
      std::int32_t size = 60;
      s->setPanelAttribute(panel, quorlex::kPanelWidth, &size);
      s->setPanelAttribute(panel, quorlex::kPanelHeight, &size);
      s->setPanelAttribute(panel, quorlex::kPanelUserData, &run);
      s->setPanelAttribute(panel, quorlex::kPanelDrawFunc,
                           reinterpret_cast<void*>(&DividerRun::draw));
      s->openPanel(panel, 16);
      s->handlePanelEvents(panel, 3);
      s->destroyPanel(panel);
    });
    std::vector<PanelCall> rects = host.callsNamed("fillRectRGB");
    ASSERT_EQ(rects.size(), 3u);
    // The rows start at y - 1, y and y + 1 whatever their height. At thickness 6 they overlap:
    // dark grey covers 29 and 30, black then 30 and 31, light grey 31 and 32. The order of the
    // three calls therefore decides what is seen.
    EXPECT_EQ(rects[0].args, (std::vector<std::int64_t>{100, 100, 100, 11, 29, 38, c.rowHeight}));
    EXPECT_EQ(rects[1].args, (std::vector<std::int64_t>{0, 0, 0, 10, 30, 40, c.rowHeight}));
    EXPECT_EQ(rects[2].args, (std::vector<std::int64_t>{200, 200, 200, 11, 31, 38, c.rowHeight}));
    EXPECT_TRUE(host.outcome().faults.empty());
  }
}

}  // namespace
}  // namespace quorlex_test
