// The console's parts: how names are shown and the JSON writer.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "console/display_text.h"
#include "console/json_writer.h"

namespace modhost::cli {
namespace {

TEST(DisplayText, KeepsValidUtf8AndConvertsLatin1) {
  EXPECT_EQ(displayUtf8("Brick"), "Brick");
  EXPECT_EQ(displayUtf8("\xC3\x9C"
                        "ber"),
            "\xC3\x9C"
            "ber");                                  // "Über" in UTF-8
  EXPECT_EQ(displayUtf8("Caf\xE9"), "Caf\xC3\xA9");  // "Café" in Latin-1
  EXPECT_EQ(displayUtf8("\xFF"), "\xC3\xBF");
  // Not UTF-8: overlong, surrogate, truncated, past U+10FFFF. Each byte is
  // then Latin-1.
  EXPECT_EQ(displayUtf8("\xC0\xAF"), "\xC3\x80\xC2\xAF");
  EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));
  EXPECT_FALSE(isValidUtf8("\xE2\x82"));
  EXPECT_FALSE(isValidUtf8("\xF4\x90\x80\x80"));
  EXPECT_TRUE(isValidUtf8("\xF0\x9F\x99\x82"));
  EXPECT_TRUE(isValidUtf8(""));
}

TEST(DisplayText, QuotesWithoutBreakingTheLine) {
  EXPECT_EQ(quotedForDisplay("Top"), "\"Top\"");
  EXPECT_EQ(quotedForDisplay("a\"b\\c"), "\"a\\\"b\\\\c\"");
  EXPECT_EQ(quotedForDisplay("two\nlines\x01"), "\"two\\x0Alines\\x01\"");
}

TEST(JsonWriter, NestedOutputParsesBackWithEveryValue) {
  std::ostringstream out;
  JsonWriter json(out);
  json.beginObject();
  json.member("text", "quote \" backslash \\ newline \n tab \t bell \x07 caf\xC3\xA9");
  json.member("number", -12).member("size", std::size_t(7)).member("flag", false);
  json.key("nothing").null();
  json.key("empty").beginArray().endArray();
  json.key("list").beginArray();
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
  EXPECT_EQ(out.str().find('\n'), out.str().size() - 1) << "one line";
}

}  // namespace
}  // namespace modhost::cli
