// A tag list with no end entry: far more tags than any bounded walk reads.
#include "test_module.h"

namespace {

constexpr std::array<quorlex::ServerTag, 100> kTags = [] {
  std::array<quorlex::ServerTag, 100> tags{};
  for (quorlex::ServerTag& tag : tags) tag = test_module::kTags[0];
  return tags;
}();

constexpr auto kServers = test_module::serverTable(test_module::activateSelectAll,
                                                   test_module::kServerName, kTags.data());

}  // namespace

TEST_MODULE(kServers.data())
