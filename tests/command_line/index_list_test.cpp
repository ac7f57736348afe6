// Index lists: indices, ranges and "all", and what they refuse.
#include "command_line/index_list.h"

#include <gtest/gtest.h>

namespace modhost::cli {
namespace {

using Indices = std::vector<std::size_t>;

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

TEST(IndexList, RejectsMalformedListsAndIndicesPastTheEnd) {
  struct Case {
    const char* text;
    std::size_t count;
    const char* inMessage;
  };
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
    ASSERT_TRUE(result.error) << c.text;
    EXPECT_NE(result.error->find(c.inMessage), std::string::npos)
        << c.text << ": " << *result.error;
    EXPECT_TRUE(result.indices.empty());
  }
}

}  // namespace
}  // namespace modhost::cli
