// Index lists: indices, ranges and "all", and what they refuse.
#include "command_line/index_list.h"

#include <gtest/gtest.h>

namespace modhost::cli {
namespace {

using Indices = std::vector<std::size_t>;

// The list marked on `count` elements: the indices chosen, or the error.
struct Marked {
  Indices indices;
  std::optional<std::string> error;
};

Marked mark(std::string_view text, std::size_t count) {
  // Flags set beforehand: the marking clears what the list does not name.
  std::vector<std::uint8_t> flags(count, 1);
  Marked marked{{}, parseIndexList(text, flags, "point")};
  for (std::size_t i = 0; i < count; ++i)
    if (flags[i] != 0) marked.indices.push_back(i);
  return marked;
}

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
      {"1-2,all", 3, {0, 1, 2}},
      {"0-2,4-5,3", 7, {0, 1, 2, 3, 4, 5}},  // ranges that meet, and the last element unnamed
  };
  for (const Case& c : cases) {
    Marked result = mark(c.text, c.count);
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
    Marked result = mark(c.text, c.count);
    ASSERT_TRUE(result.error) << c.text;
    EXPECT_NE(result.error->find(c.inMessage), std::string::npos)
        << c.text << ": " << *result.error;
  }
}

}  // namespace
}  // namespace modhost::cli
