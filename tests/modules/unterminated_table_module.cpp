// A server table with no end entry: 300 entries, beyond the loader's bound,
// all readable.
#include "test_module.h"

namespace {

constexpr std::array<quorlex::ServerEntry, 300> kServers = [] {
  std::array<quorlex::ServerEntry, 300> servers{};
  for (quorlex::ServerEntry& entry : servers) entry = test_module::kServers[0];
  return servers;
}();

}  // namespace

TEST_MODULE(kServers.data())
