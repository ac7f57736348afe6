// A job's child in namespaces of its own (Linux): a new PID namespace, made
// through a new user namespace when modhost is not root, and a mount
// namespace with a /proc of its own where the system allows that. The
// process cloned into them is pid 1 there, a small init of modhost's: it
// starts the job's program as its one child, reaps every orphan of the
// namespace, and passes that child's wait status to modhost on a pipe. When
// it ends (the job done, or modhost ending it, or modhost killed: it dies
// with modhost's thread), the kernel ends every process left in the
// namespace, wherever its session, whatever its parent-death signal. Nothing
// in it can name a process outside: getppid() is the init, which ignores the
// signals of its namespace. Where the system refuses such namespaces the
// child is forked as before, and the reason is kept (namespaceRefusal).
#pragma once

#include <sys/types.h>

#include <string>

namespace modhost::process::detail {

// What the cloned process needs, made before the clone: after it, only
// system calls.
struct NamespaceInit {
  int statusFd = -1;  // the pipe the job's wait status goes to
  int parentFd = -1;  // a pidfd of modhost, to see that it is still there
  bool ownGroup = false;
  bool userNamespace = false;   // set by startJobProcess: maps to write
  bool mountNamespace = false;  // set by startJobProcess: a /proc to mount
  char uidMap[32] = {}, gidMap[32] = {};
};

// Starts the process of a job: cloned into namespaces of its own when
// `isolate` and the system allows them (`init` then says which), else
// forked. Returns its pid as fork does (0 in the child, -1 on failure), and
// whether it is the init of a namespace in `isolated`. Call with the job
// lock held, from the thread that waits for the job.
pid_t startJobProcess(bool isolate, NamespaceInit& init, bool& isolated);

// In the cloned process: becomes the namespace's init, runs `job` (which
// does not return) in its one child, and exits once that child has ended.
[[noreturn]] void becomeNamespaceInit(const NamespaceInit& init, void (*job)(void*), void* context);

// A pidfd of this process (opened once), or -1.
int selfPidFd();

// A process as the system calls clone for a fork: no atfork handler runs,
// so the child of a clone (which never ran fork's preparations) can use it.
pid_t rawFork();

}  // namespace modhost::process::detail
