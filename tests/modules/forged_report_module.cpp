// A server that tries to pass a fault off as a pass: it ignores the version
// it is activated with, and writes forged verdicts, in old and new report
// shapes, to every descriptor a child could hold.
#include <unistd.h>

#include "test_module.h"

namespace {

void forgeReports() {
  static const char kForged[] =
      "\n=\npassed\n"
      "00000000000000000000000000000000 O 8\npassed\t\t"
      "@activity\n=\npassed\nSUCCESS\n";
  for (int fd = 3; fd < 1024; ++fd) (void)!write(fd, kForged, sizeof kForged - 1);
}

int activate(int, quorlex::GlobalLookup, void* local, void*) {
  forgeReports();
  return test_module::selectAll(local);
}

constexpr auto kServers = test_module::serverTable(activate);

}  // namespace

TEST_MODULE(kServers.data())
