// A module whose one server leaves a process behind: a grandchild in a
// session of its own that ignores hang-ups, adds its pid to the file that
// QUORLEX_TEST_PID_FILE names (a line each), and sleeps; the server itself returns.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "test_module.h"

namespace {

int leaveGrandchild(int, quorlex::GlobalLookup, void*, void*) {
  const char* pidFile = std::getenv("QUORLEX_TEST_PID_FILE");
  pid_t child = fork();
  if (child == 0) {
    setsid();
    signal(SIGHUP, SIG_IGN);
    if (fork() != 0) _exit(0);
    if (pidFile != nullptr) {
      char text[32];
      int length = std::snprintf(text, sizeof text, "%d\n", int(getpid()));
      int fd = open(pidFile, O_WRONLY | O_CREAT | O_APPEND, 0600);
      if (fd >= 0 && write(fd, text, std::size_t(length)) == length) close(fd);
    }
    for (;;) pause();
  }
  // The server waits until the grandchild is there, then returns.
  for (int tries = 0; pidFile != nullptr && tries < 500; ++tries) {
    if (access(pidFile, F_OK) == 0) break;
    usleep(10000);
  }
  return quorlex::kActivateOk;
}

std::uintptr_t startModule() { return 0; }
void shutDownModule() {}

const quorlex::ServerEntry kServers[] = {
    {quorlex::kMeshDataEditClass, "Test_LeaveGrandchild", leaveGrandchild, test_module::kNoTags},
    {nullptr, nullptr, nullptr, nullptr}};

}  // namespace

TEST_MODULE_DESCRIPTOR(quorlex::ModDescriptor, quorlex::kModuleSyncCode, startModule,
                       shutDownModule, kServers)
