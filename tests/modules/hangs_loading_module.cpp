// A module whose loading never ends: a static initialiser, which the system
// loader runs as it opens the file (under its lock, on Windows), that sleeps
// for ever.
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "test_module.h"

namespace {

struct SleepForEver {
  SleepForEver() {
    for (;;) {
#ifdef _WIN32
      Sleep(1000);
#else
      sleep(1);
#endif
    }
  }
} sleeper;

}  // namespace

TEST_MODULE(test_module::kServers.data())
