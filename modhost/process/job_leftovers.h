// What modhost inherits as a subreaper: the processes a job left behind
// (a grandchild whose parent ended) become its children. Found through
// /proc in system calls only, so that a signal handler can use them too.
#pragma once

#include <sys/types.h>

namespace modhost::process::detail {

struct Children {
  static constexpr int kMost = 1024;
  pid_t pid[kMost];
  int count = 0;
};

// The children of this process, of every thread: /proc/self/task/*/children,
// or a scan of /proc where the kernel has no such file.
void listChildren(Children& into);

// Wine's server: shared by every Wine program of its prefix, it ends by
// itself a little after its last client; ending it would lose what it has
// not yet written to the prefix.
bool isWineServer(pid_t pid);

// Whether `pid` is modhost.exe under Wine: left to the subreaper, it is the
// process of a job that has ended (Wine started it detached, and ends it a
// little later, when modhost may be gone), never one of Wine's services.
bool isOwnWindowsProgram(pid_t pid);

// Whether `pid` has ended and waits to be reaped, or has SIGKILL pending
// and is about to.
bool isEnding(pid_t pid);

}  // namespace modhost::process::detail
