// The parts of modhost that the commands share: index lists, name display,
// the JSON writer, menu answers and the object summary.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/display_text.h"
#include "cli/index_list.h"
#include "cli/json_writer.h"
#include "cli/menu_answers.h"
#include "cli/object_summary.h"
#include "object/object_builder.h"

namespace modhost::cli {
namespace {

using Indices = std::vector<std::size_t>;

// The count is the number of elements, so the highest index is count - 1. A range includes both
// ends: "7-9" gives 7, 8 and 9, and "3-3" gives just 3. Asking for "all" of nothing is an empty
// list, not an error.
TEST(IndexList, AcceptsIndicesRangesAndAll) {
  struct Case {
    const char* text;
    std::size_t count;
    Indices expected;
  };
  const Case cases[] = {
      {"0", 5, {0}},
      {"4", 5, {4}},
      {"0,3,7-9", 10, {0, 3, 7, 8, 9}},
      {"3-3", 5, {3}},
      {"4,1,1,0-2", 5, {0, 1, 2, 4}},  // sorted, repeats once
      {"all", 4, {0, 1, 2, 3}},
      {"all", 0, {}},
  };
  for (const Case& c : cases) {
    IndexListResult result = parseIndexList(c.text, c.count, "point");
    EXPECT_FALSE(result.error) << c.text << ": " << result.error.value_or("");
    EXPECT_EQ(result.indices, c.expected) << c.text;
  }
}

// One bad part fails the whole list, so "1,,2" yields no indices although 1 and 2 are good. The
// word "all" is taken in lower case only. An explicit "0" fails when there are no points, unlike
// "all".
TEST(IndexList, RejectsMalformedListsAndIndicesPastTheEnd) {
  struct Case {
    const char* text;
    std::size_t count;
    const char* inMessage;
  };
  // 99999999999 still fits 64 bits and is reported as past the end, while the longer run of nines
  // does not fit and gets a message of its own.
  const Case cases[] = {
      {"", 5, "empty"},
      {"x", 5, "\"x\""},
      {"1,,2", 5, "\"\""},
      {"1,", 5, "\"\""},
      {"-1", 5, "\"-1\""},
      {"2-", 5, "\"2-\""},
      {"1-2-3", 5, "\"1-2-3\""},
      {"3-1", 5, "backwards"},
      {"5", 5, "the last point is 4"},
      {"0-99999999999", 5, "past the end"},
      {"99999999999999999999999", 5, "no index"},
      {"0", 0, "there are no points"},
      {"ALL", 3, "\"ALL\""},
  };
  for (const Case& c : cases) {
    IndexListResult result = parseIndexList(c.text, c.count, "point");
    // Stops the test here when there is no error, because the next check dereferences it.
    ASSERT_TRUE(result.error) << c.text;
    EXPECT_NE(result.error->find(c.inMessage), std::string::npos)
        << c.text << ": " << *result.error;
    EXPECT_TRUE(result.indices.empty());
  }
}

// Valid UTF-8 passes unchanged; otherwise each byte becomes the code point of the same value. Byte
// E9 is U+00E9: its top two bits give C3 and its low six bits, 29, give A9.
TEST(DisplayText, KeepsValidUtf8AndConvertsLatin1) {
  EXPECT_EQ(displayUtf8("Brick"), "Brick");
  // The literal is split because b and e are hex digits and would be read as part of the \x9C
  // escape.
  EXPECT_EQ(displayUtf8("\xC3\x9C"
                        "ber"),
            "\xC3\x9C"
            "ber");                                  // "Über" in UTF-8
  EXPECT_EQ(displayUtf8("Caf\xE9"), "Caf\xC3\xA9");  // "Café" in Latin-1
  EXPECT_EQ(displayUtf8("\xFF"), "\xC3\xBF");
  // Not UTF-8: overlong, surrogate, truncated, past U+10FFFF. Each byte is
  // then Latin-1.
  EXPECT_EQ(displayUtf8("\xC0\xAF"), "\xC3\x80\xC2\xAF");
  // These bytes would decode to U+D800, the first surrogate.
  EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));
  // E2 announces three bytes, but only two are there.
  EXPECT_FALSE(isValidUtf8("\xE2\x82"));
  // This would decode to U+110000, one past the last code point.
  EXPECT_FALSE(isValidUtf8("\xF4\x90\x80\x80"));
  EXPECT_TRUE(isValidUtf8("\xF0\x9F\x99\x82"));
  EXPECT_TRUE(isValidUtf8(""));
}

TEST(DisplayText, QuotesWithoutBreakingTheLine) {
  EXPECT_EQ(quotedForDisplay("Top"), "\"Top\"");
  EXPECT_EQ(quotedForDisplay("a\"b\\c"), "\"a\\\"b\\\\c\"");
  // Control bytes are shown as \x and two hex digits, so the newline, byte 10, becomes \x0A.
  EXPECT_EQ(quotedForDisplay("two\nlines\x01"), "\"two\\x0Alines\\x01\"");
}

// Reading the output back with a separate JSON parser checks escapes, commas and nesting together,
// without fixing the exact spacing.
TEST(JsonWriter, NestedOutputParsesBackWithEveryValue) {
  std::ostringstream out;
  JsonWriter json(out);
  json.beginObject();
  json.member("text", "quote \" backslash \\ newline \n tab \t bell \x07 caf\xC3\xA9");
  json.member("number", -12).member("size", std::size_t(7)).member("flag", false);
  json.key("nothing").null();
  json.key("empty").beginArray().endArray();
  json.key("list").beginArray();
  // Each end call returns to the enclosing list, so the list holds three elements: a number, an
  // object and an array.
  json.value(1).beginObject().member("a", 2).endObject().beginArray().value("x").endArray();
  json.endArray();
  json.key("object").beginObject().endObject();
  json.endObject();
  nlohmann::json parsed = nlohmann::json::parse(out.str());
  EXPECT_EQ(parsed["text"], "quote \" backslash \\ newline \n tab \t bell \x07 caf\xC3\xA9");
  EXPECT_EQ(parsed["number"], -12);
  EXPECT_EQ(parsed["size"], 7);
  EXPECT_EQ(parsed["flag"], false);
  EXPECT_TRUE(parsed["nothing"].is_null());
  EXPECT_EQ(parsed["empty"], nlohmann::json::array());
  EXPECT_EQ(parsed["list"], nlohmann::json::parse(R"([1, {"a": 2}, ["x"]])"));
  EXPECT_EQ(parsed["object"], nlohmann::json::object());
  EXPECT_EQ(out.str().back(), '\n');
  // The first newline is also the last character, which shows that the one inside the text value
  // was written as an escape.
  EXPECT_EQ(out.str().find('\n'), out.str().size() - 1) << "one line";
}

// Both "none" and "-1" resolve to -1, a valid answer that picks no item, so no error is set for
// them.
TEST(MenuAnswer, ResolvesIndicesTextsAndNone) {
  const std::vector<std::string> items = {"Base", "Front", "10", "Caf\xE9", "< All Sets >"};
  struct Case {
    const char* text;
    int choice;
  };
  const Case cases[] = {
      {"0", 0},
      {"4", 4},
      {"none", -1},
      {"-1", -1},
      {"Front", 1},
      {"front", 1},  // case-insensitive when unique
      {"< All Sets >", 4},
      {"2", 2},            // an index before an item's text
      {"Caf\xC3\xA9", 3},  // a Latin-1 item named in UTF-8
      {"Caf\xE9", 3},
  };
  for (const Case& c : cases) {
    MenuAnswer answer = resolveMenuAnswer(c.text, items);
    EXPECT_FALSE(answer.error) << c.text << ": " << answer.error.value_or("");
    EXPECT_EQ(answer.choice, c.choice) << c.text;
  }
}

// "top" equals neither "Top" nor "TOP" exactly and matches both when case is ignored, so it is
// ambiguous. With three items the last index is 2, and 3 is already too high. A number too large
// for a 32-bit int gets the same message.
TEST(MenuAnswer, RejectsWhatNamesNoItem) {
  const std::vector<std::string> items = {"Top", "TOP", "< All Sets >"};
  struct Case {
    const char* text;
    const char* inMessage;
  };
  const Case cases[] = {
      {"3", "past the last item"},
      {"99999999999999", "past the last item"},
      {"Side", "no item of the menu (0 \"Top\", 1 \"TOP\", 2 \"< All Sets >\")"},
      {"top", "several items"},
      {"", "no item"},
  };
  for (const Case& c : cases) {
    MenuAnswer answer = resolveMenuAnswer(c.text, items);
    ASSERT_TRUE(answer.error) << c.text;
    EXPECT_NE(answer.error->find(c.inMessage), std::string::npos) << *answer.error;
    // A failed answer has the same choice as "none", so only the error tells the two apart.
    EXPECT_EQ(answer.choice, -1);
  }
}

TEST(MenuAnswer, PromptShowsNumberedItemsAndAsksAgainUntilAnAnswerResolves) {
  MenuShown menu{"Selection Sets", {"Base", "Front", "< All Sets >"}, -1};
  // An empty line and an unknown name come before the good answer, whose surrounding spaces and
  // lower case must not matter.
  std::istringstream in("\nSide\n  front  \n");
  std::ostringstream prompt;
  EXPECT_EQ(promptForMenuChoice(menu, in, prompt), 1);
  std::string shown = prompt.str();
  // Position 0 means that the title and the numbered items come before any other output.
  EXPECT_EQ(shown.find("Selection Sets\n  0  Base\n  1  Front\n  2  < All Sets >\n"), 0u) << shown;
  EXPECT_NE(shown.find("\"Side\" is no item"), std::string::npos) << shown;
  std::istringstream ended("");
  EXPECT_EQ(promptForMenuChoice(menu, ended, prompt), -1) << "end of input closes the menu";
}

// The scripted answers are used up in order, one for each menu: the first picks the last item by
// its text, the second picks item 0 by its index. The third menu finds none left and gets -1 with
// an error.
TEST(MenuAnswers, ScriptedAnswersComeFirstThenTheErrorWithoutATerminal) {
  MenuShown menu{"Selection Sets", {"Base", "Front", "< All Sets >"}, -1};
  std::istringstream in;
  std::ostringstream prompt;
  MenuAnswers answers({"< All Sets >", "0"}, false, in, prompt);
  EXPECT_EQ(answers.answer(menu), 2);
  EXPECT_EQ(answers.unused(), 1u);
  EXPECT_EQ(answers.answer(menu), 0);
  EXPECT_FALSE(answers.error());
  EXPECT_EQ(answers.answer(menu), -1);
  ASSERT_TRUE(answers.error());
  EXPECT_NE(answers.error()->find("pass --menu-choice"), std::string::npos);
  EXPECT_TRUE(prompt.str().empty()) << "nothing is asked without a terminal";
}

TEST(MenuAnswers, AnUnresolvedScriptedAnswerStopsTheRest) {
  MenuShown menu{"Selection Sets", {"Base", "< All Sets >"}, -1};
  // The input holds an answer that would resolve, and the true below allows asking, so the empty
  // prompt shows that a failed scripted answer is not replaced by a question.
  std::istringstream in("0\n");
  std::ostringstream prompt;
  MenuAnswers answers({"Side"}, true, in, prompt);
  EXPECT_EQ(answers.answer(menu), -1);
  ASSERT_TRUE(answers.error());
  EXPECT_NE(answers.error()->find("--menu-choice for the menu \"Selection Sets\""),
            std::string::npos);
  EXPECT_EQ(answers.answer(menu), -1) << "no prompt after a failed answer";
  EXPECT_TRUE(prompt.str().empty());
}

// The first layer has four polygons. Three carry a surface, which leaves one without, and two
// carry a part, which leaves two without.
TEST(ObjectSummary, CountsPerLayerByStringWithUntaggedPolygonsApart) {
  ObjectBuilder b;
  b.layer(3, "First");
  for (int i = 0; i < 4; ++i) b.point(float(i), 0, 0);
  // No type is given here or for the third polygon, and the summary counts both as FACE.
  b.polygon({0, 1, 2}).surface("Red").part("A");
  b.polygon({1, 2, 3}, fourCC("PTCH")).surface("Blue");
  b.polygon({0, 3}).surface("Red").part("A");
  b.polygon({2}, fourCC("BONE"));
  b.selectionSet("S", {0, 2});
  b.vertexMapValue(fourCC("RGB "), "Paint", 1, {1, 0, 0});
  b.layer(1, "Second");
  b.point(0, 0, 0);
  b.selectionSet("T", {0});
  Object object = b.build();
  // 3 is the number of the first layer, whose index is 0.
  object.layers[1].parent = 3;

  std::vector<LayerSummary> layers = summarize(object);
  ASSERT_EQ(layers.size(), 2u);
  const LayerSummary& first = layers[0];
  EXPECT_EQ(first.number, 3);
  EXPECT_EQ(first.points, 4u);
  EXPECT_EQ(first.polygons, 4u);
  EXPECT_EQ(first.polygonTypes, (std::vector<NamedCount>{{"FACE", 2}, {"PTCH", 1}, {"BONE", 1}}));
  EXPECT_EQ(first.surfaces, (std::vector<NamedCount>{{"Red", 2}, {"Blue", 1}}));
  EXPECT_EQ(first.withoutSurface, 1u);
  EXPECT_EQ(first.parts, (std::vector<NamedCount>{{"A", 2}}));
  EXPECT_EQ(first.withoutPart, 2u);
  EXPECT_EQ(first.selectionSets, (std::vector<NamedCountView>{{"S", 2}}));
  // The two maps are the set S and the map Paint. The size must hold before index 1 is read below.
  ASSERT_EQ(first.vertexMaps.size(), 2u) << "T has no entry in this layer";
  EXPECT_EQ(first.vertexMaps[1].type, "RGB ");
  // The dimension comes from the three values given to Paint, the entry count from the single
  // point that has them.
  EXPECT_EQ(first.vertexMaps[1].dimension, 3);
  EXPECT_EQ(first.vertexMaps[1].entries, 1u);
  const LayerSummary& second = layers[1];
  EXPECT_EQ(second.parent, 3);
  EXPECT_EQ(second.selectionSets, (std::vector<NamedCountView>{{"T", 1}}));
  // A layer without polygons has empty lists, not entries with a count of 0.
  EXPECT_TRUE(second.surfaces.empty());
  EXPECT_TRUE(second.polygonTypes.empty());
}

}  // namespace
}  // namespace modhost::cli
