#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "validate/check_process.h"

extern char** environ;

namespace modhost::validate {

namespace {

constexpr std::size_t kOutputKept = 64 * 1024;
// Where the child finds a preloaded library whose path the loader cannot
// take as it is (it splits LD_PRELOAD at blanks and colons).
constexpr int kChildPreloadFd = kChildTokenFd + 1;

double now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Pipes are made and the process forked under one lock, so that no other
// thread's child inherits this one's pipe ends (which would keep them open).
std::mutex& forkLock() {
  static std::mutex lock;
  return lock;
}

bool cloexecPipe(int fds[2]) { return pipe2(fds, O_CLOEXEC) == 0; }

// Closes the descriptors first..last; async-signal-safe, for the forked child.
void closeFrom(unsigned first, unsigned last) {
  if (close_range(first, last, 0) == 0) return;
  long open = sysconf(_SC_OPEN_MAX);
  unsigned end = open > 0 && open < 65536 ? unsigned(open) : 65536;
  for (unsigned fd = first; fd <= last && fd < end; ++fd) close(int(fd));
}

// Appends what can be read now; false once the writers are gone.
bool drain(int fd, std::string& into, std::size_t keep) {
  char buffer[8192];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      into.append(buffer, std::size_t(got));
      if (keep != 0 && into.size() > 2 * keep) into.erase(0, into.size() - keep);
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
}

}  // namespace

ProcessEnd runCheckProcess(const ProcessRequest& request) {
  ProcessEnd end;
  // Everything the child needs is made before the fork: after it, only
  // async-signal-safe calls.
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0 || request.preload.empty())
      environment.emplace_back(*e);
  int preloadFd = -1;
  if (!request.preload.empty()) {
    std::string preload = request.preload;
    if (preload.find_first_of(" \t:") != std::string::npos) {
      preloadFd = open(preload.c_str(), O_RDONLY | O_CLOEXEC);
      if (preloadFd >= 0) preload = "/proc/self/fd/" + std::to_string(kChildPreloadFd);
    }
    environment.push_back("LD_PRELOAD=" + preload);
  }
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  static char program[] = "modhost";
  std::vector<std::string> args = request.args;
  std::vector<char*> argv{program};
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  rlimit memory{};
  memory.rlim_cur = memory.rlim_max = rlim_t(request.memoryMb) * 1024 * 1024;

  int report[2], token[2], output[2];
  pid_t pid = -1;
  {
    std::lock_guard<std::mutex> lock(forkLock());
    int made = 0;
    for (int* fds : {report, token, output}) {
      if (!cloexecPipe(fds)) break;
      ++made;
    }
    if (made < 3) {
      for (int* fds : {report, token, output})
        if (made-- > 0) close(fds[0]), close(fds[1]);
      if (preloadFd >= 0) close(preloadFd);
      end.error = "cannot make a pipe";
      return end;
    }
    end.seconds = now();
    pid = fork();
    if (pid == 0) {
      setpgid(0, 0);
      // dup2 clears close-on-exec on the copies, which the exec keeps.
      if (dup2(report[1], kChildReportFd) < 0 || dup2(token[0], kChildTokenFd) < 0 ||
          dup2(output[1], STDOUT_FILENO) < 0 || dup2(output[1], STDERR_FILENO) < 0)
        _exit(126);
      int devNull = open("/dev/null", O_RDONLY);
      if (devNull >= 0) dup2(devNull, STDIN_FILENO);
      // Nothing the validator inherited reaches the check: only its own
      // standard descriptors and the two of the channel.
      if (preloadFd >= 0 && dup2(preloadFd, kChildPreloadFd) < 0) _exit(126);
      closeFrom(3, kChildReportFd - 1);
      closeFrom(preloadFd >= 0 ? kChildPreloadFd + 1 : kChildTokenFd + 1, ~0u);
      if (request.memoryMb != 0) setrlimit(RLIMIT_AS, &memory);
      execve("/proc/self/exe", argv.data(), envp.data());
      _exit(127);
    }
    close(report[1]);
    close(token[0]);
    close(output[1]);
    if (preloadFd >= 0) close(preloadFd);
  }
  if (pid < 0) {
    close(report[0]), close(token[1]), close(output[0]);
    end.error = "cannot start the check's process";
    return end;
  }
  setpgid(pid, pid);  // also here, so that the group exists before we might end it
  writeToParent(token[1], request.token);
  close(token[1]);
  fcntl(report[0], F_SETFL, O_NONBLOCK);
  fcntl(output[0], F_SETFL, O_NONBLOCK);

  const double deadline = end.seconds + request.timeoutSeconds;
  bool reportOpen = true, outputOpen = true;
  int status = 0;
  for (;;) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (now() >= deadline) {
      kill(-pid, SIGKILL);
      waitpid(pid, &status, 0);
      end.how = ProcessEnd::How::kTimedOut;
      break;
    }
    pollfd fds[2] = {{report[0], POLLIN, 0}, {output[0], POLLIN, 0}};
    // Short waits: the process's exit is seen by waitpid, not by the pipes.
    poll(fds, 2, 20);
    if (reportOpen) reportOpen = drain(report[0], end.report, 0);
    if (outputOpen) outputOpen = drain(output[0], end.output, kOutputKept);
  }
  // Whatever the process wrote before it ended is in the pipes now.
  drain(report[0], end.report, 0);
  drain(output[0], end.output, kOutputKept);
  kill(-pid, SIGKILL);  // its grandchildren, if any are left
  close(report[0]);
  close(output[0]);
  if (end.output.size() > kOutputKept) end.output.erase(0, end.output.size() - kOutputKept);
  end.seconds = now() - end.seconds;
  if (end.how == ProcessEnd::How::kTimedOut) return end;
  if (WIFSIGNALED(status)) {
    end.how = ProcessEnd::How::kSignalled;
    end.code = WTERMSIG(status);
  } else {
    end.how = ProcessEnd::How::kExited;
    end.code = WEXITSTATUS(status);
  }
  return end;
}

std::string readTokenFromParent(int fd) {
  std::string token;
  char buffer[128];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    token.append(buffer, std::size_t(got));
    if (token.size() > 1024) break;
  }
  close(fd);
  return token;
}

void writeToParent(int fd, const std::string& bytes) {
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t wrote = write(fd, data, left);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) break;
    data += wrote;
    left -= std::size_t(wrote);
  }
}

void closeChannel(int fd) { close(fd); }

bool outputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

std::string thisProgramPath() {
  char path[4096];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? std::string(path, std::size_t(length)) : "modhost";
}

void prepareCheckProcess() {}

std::string signalName(int signal) {
  const char* name = strsignal(signal);
  return name != nullptr ? name : "unknown signal";
}

}  // namespace modhost::validate
