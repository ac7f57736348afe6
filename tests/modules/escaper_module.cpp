// A server that leaves a process escaped from its job: a child that clears
// its parent-death signal, starts a session of its own, ignores hang-ups and
// termination and forks again; the grandchild writes its pid (as its own
// PID namespace numbers it) to the file that QUORLEX_TEST_PID_FILE names and
// sleeps. The server waits for that file, then sleeps too, until its process
// is ended.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "test_module.h"

namespace {

int escape(int, quorlex::GlobalLookup, void*, void*) {
  const char* pidFile = std::getenv("QUORLEX_TEST_PID_FILE");
  if (fork() == 0) {
    prctl(PR_SET_PDEATHSIG, 0);
    setsid();
    signal(SIGHUP, SIG_IGN);
    signal(SIGTERM, SIG_IGN);
    signal(SIGINT, SIG_IGN);
    if (fork() != 0) _exit(0);
    if (pidFile != nullptr) {
      char text[32];
      const int length = std::snprintf(text, sizeof text, "%d\n", int(getpid()));
      const int fd = open(pidFile, O_WRONLY | O_CREAT | O_APPEND, 0600);
      if (fd >= 0 && write(fd, text, std::size_t(length)) == length) close(fd);
    }
    for (;;) pause();
  }
  for (;;) sleep(1);
}

const quorlex::ServerEntry kServers[] = {
    {quorlex::kMeshDataEditClass, "Test_Escape", escape, test_module::kNoTags},
    {nullptr, nullptr, nullptr, nullptr}};

}  // namespace

TEST_MODULE(kServers)
