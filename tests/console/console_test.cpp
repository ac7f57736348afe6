// The console's JSON writer.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "console/json_writer.h"

namespace modhost::cli {
namespace {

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
