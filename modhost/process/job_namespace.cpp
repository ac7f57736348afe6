#include "process/job_namespace.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <vector>

#include "process/job.h"

namespace modhost::process {

namespace {

// What the first job found: the clone flags that work here (0: none do) and,
// when none do, why. Read and written with the job lock held.
struct Isolation {
  bool decided = false;
  int flags = 0;
  std::string refusal;
};
Isolation& isolation() {
  static Isolation state;
  return state;
}
std::mutex isolationLock;

bool refusedByTheSystem(int error) {
  return error == EPERM || error == EINVAL || error == ENOSPC || error == EUSERS ||
         error == EACCES || error == ENOSYS;
}

// Debian's switch for user namespaces of users other than root.
bool unprivilegedUserNamespacesOff() {
  std::ifstream file("/proc/sys/kernel/unprivileged_userns_clone");
  int on = 1;
  return file >> on && on == 0;
}

pid_t cloneWith(int flags) {
  return pid_t(syscall(SYS_clone, long(flags | SIGCHLD), 0L, 0L, 0L, 0L));
}

bool writeFile(const char* path, const char* text) {
  int fd = open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const std::size_t length = std::strlen(text);
  const bool wrote = write(fd, text, length) == ssize_t(length);
  close(fd);
  return wrote;
}

}  // namespace

namespace detail {

pid_t rawFork() { return cloneWith(0); }

int selfPidFd() {
  static const int fd = int(syscall(SYS_pidfd_open, getpid(), 0));
  return fd;
}

pid_t startJobProcess(bool isolate, NamespaceInit& init, bool& isolated) {
  isolated = false;
  std::lock_guard<std::mutex> lock(isolationLock);
  Isolation& state = isolation();
  if (!isolate || (state.decided && state.flags == 0)) return fork();
  std::snprintf(init.uidMap, sizeof init.uidMap, "%u %u 1", unsigned(geteuid()),
                unsigned(geteuid()));
  std::snprintf(init.gidMap, sizeof init.gidMap, "%u %u 1", unsigned(getegid()),
                unsigned(getegid()));
  init.parentFd = selfPidFd();
  // Root needs no user namespace (but may lack the capability, in a
  // container); a mount namespace is for a /proc of the job's own, which
  // the job can do without.
  std::vector<int> tries;
  if (state.decided) {
    tries = {state.flags};
  } else {
    std::vector<int> bases;
    if (geteuid() == 0) bases.push_back(CLONE_NEWPID);
    if (geteuid() != 0 && unprivilegedUserNamespacesOff())
      state.refusal =
          "/proc/sys/kernel/unprivileged_userns_clone is 0, which allows no user namespace";
    else
      bases.push_back(CLONE_NEWUSER | CLONE_NEWPID);
    for (int base : bases) tries.insert(tries.end(), {base | CLONE_NEWNS, base});
  }
  for (int flags : tries) {
    init.userNamespace = (flags & CLONE_NEWUSER) != 0;
    init.mountNamespace = (flags & CLONE_NEWNS) != 0;
    const pid_t pid = cloneWith(flags);
    if (pid == 0) {
      isolated = true;
      return 0;
    }
    if (pid > 0) {
      state = {true, flags, ""};
      isolated = true;
      return pid;
    }
    const int error = errno;
    if (!refusedByTheSystem(error)) return -1;
    state.refusal = std::string("a new ") +
                    ((flags & CLONE_NEWUSER) != 0 ? "user and PID" : "PID") +
                    " namespace is refused (" + std::strerror(error) + ")";
  }
  state.decided = true;
  state.flags = 0;
  return fork();
}

[[noreturn]] void becomeNamespaceInit(const NamespaceInit& init, void (*job)(void*),
                                      void* context) {
  if (init.ownGroup) setpgid(0, 0);
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  pollfd parent{init.parentFd, POLLIN, 0};
  if (init.parentFd >= 0 && poll(&parent, 1, 0) != 0) _exit(127);  // modhost is gone already
  // The user's own ids, the same numbers inside, so that what the job
  // writes is the user's; without the maps it could create no file at all.
  if (init.userNamespace &&
      (!writeFile("/proc/self/uid_map", init.uidMap) ||
       !writeFile("/proc/self/setgroups", "deny") || !writeFile("/proc/self/gid_map", init.gidMap)))
    _exit(126);
  // A /proc that shows this namespace's processes only; where the system
  // refuses one (a container's /proc with parts hidden), the job sees the
  // outer /proc, and still cannot signal what it lists there. Only once the
  // mounts are private, so that nothing reaches the system's /proc.
  if (init.mountNamespace && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0)
    mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr);
  const pid_t child = rawFork();
  if (child == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != 1) _exit(127);
    job(context);
    _exit(127);
  }
  if (child < 0) _exit(126);
  // Nothing of modhost's stays open here: another job's pipe held by this
  // process would keep that job's reader waiting.
  const int statusFd = init.statusFd;
  if ((statusFd > 0 && close_range(0, unsigned(statusFd) - 1, 0) != 0) ||
      close_range(unsigned(statusFd) + 1, ~0u, 0) != 0)
    for (int fd = 0; fd < 65536; ++fd)  // a kernel before close_range
      if (fd != statusFd) close(fd);
  for (;;) {
    int status = 0;
    const pid_t got = waitpid(-1, &status, __WALL | WUNTRACED);
    if (got < 0) {
      if (errno == EINTR) continue;
      _exit(126);
    }
    if (got != child) continue;  // an orphan of the namespace, reaped
    // Stopped by another signal, it waits for SIGCONT, as a forked job would.
    if (WIFSTOPPED(status) && WSTOPSIG(status) != SIGSTOP) continue;
    if (write(statusFd, &status, sizeof status) != ssize_t(sizeof status)) _exit(126);
    _exit(0);
  }
}

}  // namespace detail

std::string namespaceRefusal() {
  std::lock_guard<std::mutex> lock(isolationLock);
  const Isolation& state = isolation();
  return state.decided && state.flags == 0 ? state.refusal : std::string();
}

}  // namespace modhost::process
