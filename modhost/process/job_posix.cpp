// The POSIX (Linux) side of runJob: fork (or a clone into namespaces of its
// own, job_namespace.h) and exec, pipes for the channel, the token and the
// captured output, a memfd for the note page. The child is the leader of a
// process group of its own (unless it shares the terminal with modhost, to
// prompt on it), dies with the thread that started it (PR_SET_PDEATHSIG),
// and is waited for through a pidfd. modhost is a subreaper, so whatever the
// job started and left behind outside a namespace, even in a session of its
// own, becomes modhost's child when its parent ends, and is ended and reaped
// when the job ends (job_leftovers.h), or when modhost is told to stop. Also
// the one exec of modhost into itself, to preload a library
// (restartWithPreload).
#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>

#include "process/job.h"
#include "process/job_leftovers.h"
#include "process/job_namespace.h"

extern char** environ;

namespace modhost::process {

namespace {

constexpr std::size_t kOutputKept = 64 * 1024;
// Where the child finds its channel: see job_child_posix.cpp.
constexpr int kReportFd = 3, kTokenFd = 4, kNoteFd = 5;
// A preloaded library whose path the loader cannot take as it is (it splits
// LD_PRELOAD at blanks and colons) is handed over open, as this descriptor.
constexpr int kPreloadFd = 6;

double now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Forks, the list of running jobs and the sweep of what they left all take
// this lock, so that no child inherits another job's pipe ends and the
// sweep never takes a job just started for a leftover.
std::mutex& jobLock() {
  static std::mutex lock;
  return lock;
}
std::set<pid_t>& runningJobs() {
  static std::set<pid_t> jobs;
  return jobs;
}

// The running jobs again, for a signal handler: a pid, negative for a
// process group of its own.
constexpr int kSlots = 1024;
std::atomic<pid_t> jobSlots[kSlots];

void noteSlot(pid_t value, pid_t replacing) {
  for (auto& slot : jobSlots) {
    pid_t expected = replacing;
    if (slot.compare_exchange_strong(expected, value)) return;
  }
}

// Running jobs that keep their descendants (Wine's): while one runs, what
// the subreaper inherits may be the prefix's services, and only what has
// ended is reaped.
std::atomic<int> jobsKeepingDescendants{0};

bool inSlots(pid_t pid) {
  for (auto& slot : jobSlots)
    if (pid_t job = slot.load(); job == pid || job == -pid) return true;
  return false;
}

// Ends and reaps the children of this process that `isJob` does not name:
// what jobs left behind, which came to modhost as their subreaper. With
// `endLiving` false only those already ending, and modhost.exe, are reaped. In system calls
// only, for the signal handler too.
template <typename IsJob>
void endLeftovers(IsJob isJob, bool endLiving) {
  for (int round = 0; round < 64; ++round) {
    detail::Children children;
    detail::listChildren(children);
    int taken = 0;
    for (int i = 0; i < children.count; ++i) {
      const pid_t pid = children.pid[i];
      if (isJob(pid) || detail::isWineServer(pid)) continue;
      if (endLiving || detail::isOwnWindowsProgram(pid))
        kill(pid, SIGKILL);
      else if (!detail::isEnding(pid))
        continue;
      children.pid[taken++] = pid;
    }
    if (taken == 0) return;
    for (int i = 0; i < taken; ++i)
      while (waitpid(children.pid[i], nullptr, 0) < 0 && errno == EINTR) {
      }
  }
}

void onInterrupt(int signal) {
  endAllJobs();
  ::signal(signal, SIG_DFL);
  raise(signal);
}

// Once, before the first job: modhost becomes the subreaper of whatever its
// jobs leave behind, and ends its jobs and all that when it is interrupted
// or told to stop, before it ends by that signal.
void prepareParent() {
  static std::once_flag once;
  std::call_once(once, [] {
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
      struct sigaction old {};
      sigaction(signal, nullptr, &old);
      if (old.sa_handler == SIG_IGN) continue;  // nohup and the like: stay so
      struct sigaction action {};
      action.sa_handler = onInterrupt;
      sigemptyset(&action.sa_mask);
      sigaction(signal, &action, nullptr);
    }
  });
}

// Closes the descriptors from `first` on; async-signal-safe, for the child.
void closeFrom(unsigned first) {
  if (close_range(first, ~0u, 0) == 0) return;
  long open = sysconf(_SC_OPEN_MAX);
  int end = open > 0 && open < 65536 ? int(open) : 65536;
  for (int fd = int(first); fd < end; ++fd) close(fd);
}

enum class Drained { kSome, kEmpty, kClosed };

// Appends what one read gives; with `keep`, only the last `keep` bytes are
// kept (the channel is bounded by the caller, between reads).
Drained drainOnce(int fd, std::string& into, std::size_t keep) {
  char buffer[65536];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      into.append(buffer, std::size_t(got));
      if (keep != 0 && into.size() > 2 * keep) into.erase(0, into.size() - keep);
      return Drained::kSome;
    }
    if (got < 0 && errno == EINTR) continue;
    return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) ? Drained::kEmpty
                                                                : Drained::kClosed;
  }
}

// Reads until the pipe is empty or closed, `into` holds more than `limit`,
// or 4 MiB came (a writer that never stops must not hold the caller here);
// false once the writers are gone.
bool drain(int fd, std::string& into, std::size_t keep, std::size_t limit = SIZE_MAX) {
  for (int reads = 0; reads < 64; ++reads) {
    Drained got = drainOnce(fd, into, keep);
    if (got == Drained::kClosed) return false;
    if (got == Drained::kEmpty || into.size() > limit) return true;
  }
  return true;
}

bool writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += std::size_t(n);
  }
  return true;
}

struct Fds {
  int fd[16];
  int count = 0;
  int add(int value) { return fd[count++] = value; }
  ~Fds() {
    for (int i = 0; i < count; ++i)
      if (fd[i] >= 0) close(fd[i]);
  }
  void close(int& value) {
    for (int i = 0; i < count; ++i)
      if (fd[i] == value) fd[i] = -1;
    if (value >= 0) ::close(value);
    value = -1;
  }
};

bool makePipe(Fds& fds, int (&ends)[2]) {
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  fds.add(ends[0]);
  fds.add(ends[1]);
  return true;
}

}  // namespace

JobEnd runJob(const JobRequest& request) {
  JobEnd end;
  prepareParent();
  // Everything the child needs is made before the fork: after it, only
  // async-signal-safe calls.
  Fds fds;
  auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  auto removed = [&](const std::string& name) {
    if (name == "MODHOST_JOB") return true;
    if (!request.preload.empty() && name == "LD_PRELOAD") return true;
    for (const std::string& change : request.environment)
      if (nameOf(change) == name) return true;
    return false;
  };
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e)
    if (!removed(nameOf(*e))) environment.emplace_back(*e);
  for (const std::string& change : request.environment)
    if (change.find('=') != std::string::npos) environment.push_back(change);
  int preloadFd = -1;
  if (!request.preload.empty()) {
    std::string preload = request.preload;
    if (preload.find_first_of(" \t:") != std::string::npos) {
      preloadFd = fds.add(open(preload.c_str(), O_RDONLY | O_CLOEXEC));
      if (preloadFd >= 0) preload = "/proc/self/fd/" + std::to_string(kPreloadFd);
    }
    environment.push_back("LD_PRELOAD=" + preload);
  }
  char* noteMemory = nullptr;
  int noteFd = -1;
  if (request.channel && request.noteBytes > 0) {
    noteFd = fds.add(int(syscall(SYS_memfd_create, "modhost-job-note", MFD_CLOEXEC)));
    if (noteFd < 0 || ftruncate(noteFd, off_t(request.noteBytes)) != 0) {
      end.error = std::string("cannot make the shared note: ") + std::strerror(errno);
      return end;
    }
    void* mapped = mmap(nullptr, request.noteBytes, PROT_READ | PROT_WRITE, MAP_SHARED, noteFd, 0);
    if (mapped == MAP_FAILED) {
      end.error = std::string("cannot map the shared note: ") + std::strerror(errno);
      return end;
    }
    noteMemory = static_cast<char*>(mapped);
  }
  struct Unmap {
    char* memory;
    std::size_t size;
    ~Unmap() {
      if (memory != nullptr) munmap(memory, size);
    }
  } unmap{noteMemory, request.noteBytes};
  if (request.channel)
    environment.push_back(
        "MODHOST_JOB=" + std::to_string(kReportFd) + "," + std::to_string(kTokenFd) + "," +
        (noteFd >= 0 ? std::to_string(kNoteFd) + ":" + std::to_string(request.noteBytes)
                     : std::string("-")));
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string path = request.program.empty() ? "/proc/self/exe" : request.program;
  std::string program = request.program.empty() ? "modhost" : request.program;
  std::vector<std::string> args = request.args;
  std::vector<char*> argv{program.data()};
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // In 64 bits whatever the word size: 4096 MB and more must not wrap at
  // 4-byte words; a limit past what the type holds is no limit.
  rlimit64 memory{};
  const std::uint64_t bytes =
      request.memoryMb > (UINT64_MAX >> 20) ? UINT64_MAX : request.memoryMb << 20;
  memory.rlim_cur = memory.rlim_max =
      bytes >= std::uint64_t(RLIM64_INFINITY) ? RLIM64_INFINITY : rlim64_t(bytes);
  const bool root = geteuid() == 0;
  // A child that shares a terminal with modhost stays in modhost's process
  // group, or its prompts would stop it (SIGTTIN).
  const bool ownGroup = request.endDescendants && !(request.inheritInput && isatty(STDIN_FILENO));

  // The child writes the errno of a failed exec to `startError`, which the
  // exec closes when it succeeds: "Exec format error" is then told apart
  // from a program that ran and exited 127.
  // A child that is the init of a namespace passes its job's wait status on
  // `jobStatus`.
  int report[2] = {-1, -1}, token[2] = {-1, -1}, output[2] = {-1, -1}, startError[2] = {-1, -1},
      jobStatus[2] = {-1, -1};
  if (!makePipe(fds, startError) || !makePipe(fds, jobStatus) ||
      (request.channel && (!makePipe(fds, report) || !makePipe(fds, token))) ||
      (request.captureOutput && !makePipe(fds, output))) {
    end.error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return end;
  }
  int devNull = -1;
  if (!request.inheritInput) devNull = fds.add(open("/dev/null", O_RDONLY | O_CLOEXEC));
  const pid_t parent = getpid();

  // The job's program, started in the child: its descriptors put in place,
  // its limit set, the exec.
  auto startProgram = [&] {
    // Every descriptor the child keeps is first moved above the ones it is
    // to take, then put in place; all others are closed.
    auto high = [](int fd) { return fd < 0 ? -1 : fcntl(fd, F_DUPFD, 16); };
    int reportEnd = high(report[1]), tokenEnd = high(token[0]), noteEnd = high(noteFd),
        outputEnd = high(output[1]), inputEnd = high(devNull), preloadEnd = high(preloadFd),
        errorEnd = high(startError[1]);
    if ((inputEnd >= 0 && dup2(inputEnd, STDIN_FILENO) < 0) ||
        (outputEnd >= 0 &&
         (dup2(outputEnd, STDOUT_FILENO) < 0 || dup2(outputEnd, STDERR_FILENO) < 0)) ||
        (reportEnd >= 0 && dup2(reportEnd, kReportFd) < 0) ||
        (tokenEnd >= 0 && dup2(tokenEnd, kTokenFd) < 0) ||
        (noteEnd >= 0 && dup2(noteEnd, kNoteFd) < 0) ||
        (preloadEnd >= 0 && dup2(preloadEnd, kPreloadFd) < 0))
      _exit(126);
    const int errorFd = preloadEnd >= 0   ? kPreloadFd + 1
                        : noteEnd >= 0    ? kNoteFd + 1
                        : request.channel ? kTokenFd + 1
                                          : 3;
    if (dup3(errorEnd, errorFd, O_CLOEXEC) < 0) _exit(126);
    closeFrom(unsigned(errorFd) + 1);
    if (request.memoryMb != 0) {
      // Root could raise its own limit again: not without this capability.
      if (root) prctl(PR_CAPBSET_DROP, CAP_SYS_RESOURCE, 0, 0, 0);
      setrlimit64(RLIMIT_AS, &memory);
    }
    execve(path.c_str(), argv.data(), envp.data());
    const int failure = errno;
    if (write(errorFd, &failure, sizeof failure) < 0) _exit(127);
    _exit(127);
  };
  using StartProgram = decltype(startProgram);
  detail::NamespaceInit init;
  init.statusFd = jobStatus[1];
  init.ownGroup = ownGroup;
  bool isolated = false;

  std::unique_lock<std::mutex> lock(jobLock());
  end.seconds = now();
  pid_t pid = detail::startJobProcess(request.endDescendants, init, isolated);
  if (pid == 0) {
    sigset_t all;
    sigemptyset(&all);
    sigprocmask(SIG_SETMASK, &all, nullptr);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGCHLD}) ::signal(signal, SIG_DFL);
    if (isolated)
      detail::becomeNamespaceInit(
          init, [](void* start) { (*static_cast<StartProgram*>(start))(); }, &startProgram);
    if (ownGroup) setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    startProgram();
  }
  if (pid < 0) {
    end.error = std::string("cannot start a process: ") + std::strerror(errno);
    end.seconds = 0;
    return end;
  }
  runningJobs().insert(pid);
  noteSlot(ownGroup ? -pid : pid, 0);
  if (!request.endDescendants) ++jobsKeepingDescendants;
  fds.close(startError[1]);
  fds.close(jobStatus[1]);
  fds.close(report[1]);
  fds.close(token[0]);
  fds.close(output[1]);
  fds.close(noteFd);
  fds.close(preloadFd);
  fds.close(devNull);
  lock.unlock();
  if (ownGroup) setpgid(pid, pid);  // also here, so that the group exists before we end it

  if (request.channel) {
    signal(SIGPIPE, SIG_IGN);  // a child gone before it read the token
    writeAll(token[1], request.token);
    fds.close(token[1]);
    fcntl(report[0], F_SETFL, O_NONBLOCK);
  }
  if (request.captureOutput) fcntl(output[0], F_SETFL, O_NONBLOCK);
  const int pidFd = int(syscall(SYS_pidfd_open, pid, 0));
  if (pidFd >= 0) fds.add(pidFd);

  auto endTree = [&] { kill(ownGroup ? -pid : pid, SIGKILL); };
  bool reportOpen = request.channel, outputOpen = request.captureOutput;
  const bool stageLimited = request.stageSeconds > 0 && request.inStage && request.channel;
  double stageEntered = -1;  // when the child was first seen in the stage; -1: it is not
  end.how = JobEnd::How::kExited;
  for (;;) {
    siginfo_t info{};
    if (waitid(P_PID, id_t(pid), &info, WEXITED | WSTOPPED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == pid) {
      if (info.si_code != CLD_STOPPED) break;
      if (info.si_status == SIGSTOP) {
        end.how = JobEnd::How::kStopped;
        end.code = SIGSTOP;
        endTree();
        break;
      }
      waitid(P_PID, id_t(pid), &info, WSTOPPED | WNOHANG);  // taken; it waits for SIGCONT
    }
    double left = request.timeoutSeconds > 0 ? end.seconds + request.timeoutSeconds - now() : 1e9;
    if (left <= 0) {
      end.how = JobEnd::How::kTimedOut;
      endTree();
      break;
    }
    if (stageEntered >= 0) {
      const double stageLeft = stageEntered + request.stageSeconds - now();
      if (stageLeft <= 0) {
        end.how = JobEnd::How::kStageTimedOut;
        endTree();
        break;
      }
      left = std::min(left, stageLeft);
    }
    pollfd watch[3];
    nfds_t count = 0;
    if (reportOpen) watch[count++] = {report[0], POLLIN, 0};
    if (outputOpen) watch[count++] = {output[0], POLLIN, 0};
    if (pidFd >= 0) watch[count++] = {pidFd, POLLIN, 0};
    // Without a pidfd the exit is seen by waitid only: short waits then.
    int wait = pidFd >= 0 ? 100 : 10;
    poll(watch, count, int(std::min<double>(wait, left * 1000 + 1)));
    if (reportOpen) reportOpen = drain(report[0], end.channel, 0, request.channelLimit);
    if (outputOpen) outputOpen = drain(output[0], end.output, kOutputKept);
    if (request.channel && channelFull(request, end.channel, false)) {
      end.how = JobEnd::How::kChannelFull;
      endTree();
      break;
    }
    // Asked once what came is read (and, with an onChannel, taken).
    if (stageLimited) {
      if (!request.inStage(end.channel))
        stageEntered = -1;
      else if (stageEntered < 0)
        stageEntered = now();
    }
  }
  // Its exit is known but not yet taken, so its pid (and group) cannot be
  // another process's: end the group, then reap.
  if (ownGroup) kill(-pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // The init of a namespace ends once its job has, and says how that ended.
  if (int relayed = 0; isolated && fcntl(jobStatus[0], F_SETFL, O_NONBLOCK) == 0 &&
                       read(jobStatus[0], &relayed, sizeof relayed) == ssize_t(sizeof relayed)) {
    status = relayed;
    if (WIFSTOPPED(status) && end.how == JobEnd::How::kExited) {
      end.how = JobEnd::How::kStopped;
      end.code = WSTOPSIG(status);
    }
  }
  if (reportOpen) drain(report[0], end.channel, 0, request.channelLimit);
  if (request.channel && channelFull(request, end.channel, true) && end.how == JobEnd::How::kExited)
    end.how = JobEnd::How::kChannelFull;
  if (outputOpen) drain(output[0], end.output, kOutputKept);
  if (end.output.size() > kOutputKept) end.output.erase(0, end.output.size() - kOutputKept);
  if (end.channel.size() > request.channelLimit) end.channel.resize(request.channelLimit);
  if (noteMemory != nullptr) end.note.assign(noteMemory, request.noteBytes);
  lock.lock();
  runningJobs().erase(pid);
  noteSlot(0, ownGroup ? -pid : pid);
  if (!request.endDescendants) --jobsKeepingDescendants;
  endLeftovers([](pid_t child) { return runningJobs().count(child) != 0; },
               request.endDescendants && jobsKeepingDescendants.load() == 0);
  lock.unlock();
  end.seconds = now() - end.seconds;
  int failure = 0;
  if (end.how == JobEnd::How::kExited && WIFEXITED(status) && WEXITSTATUS(status) == 127 &&
      read(startError[0], &failure, sizeof failure) == ssize_t(sizeof failure)) {
    end.how = JobEnd::How::kNotStarted;
    end.startError = failure;
    end.error = "cannot run " + path + ": " + std::strerror(failure);
    return end;
  }
  if (end.how != JobEnd::How::kExited) return end;
  if (WIFSIGNALED(status)) {
    end.how = JobEnd::How::kSignalled;
    end.code = WTERMSIG(status);
  } else {
    end.code = WEXITSTATUS(status);
  }
  return end;
}

void endAllJobs() {
  for (auto& slot : jobSlots)
    if (pid_t job = slot.load(); job != 0) kill(job, SIGKILL);
  // Reaped, here: modhost ends next, and a job left unreaped would stay a
  // zombie under an init that may reap nothing. The init of a namespace
  // ends once everything in it has.
  for (auto& slot : jobSlots)
    if (pid_t job = slot.load(); job != 0)
      while (waitpid(job < 0 ? -job : job, nullptr, 0) < 0 && errno == EINTR) {
      }
  endLeftovers(inSlots, jobsKeepingDescendants.load() == 0);
}

std::string signalName(int signal) {
  const char* name = strsignal(signal);
  return name != nullptr ? name : "unknown signal";
}

std::string thisProgramPath() {
  char path[4096];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? std::string(path, std::size_t(length)) : "modhost";
}

bool outputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

void prepareProcess() { signal(SIGCHLD, SIG_DFL); }

void restartWithPreload(const std::string& preload, const std::string& marker) {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  std::string line((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  for (std::size_t start = 0; start < line.size();) {
    std::size_t end = line.find('\0', start);
    if (end == std::string::npos) end = line.size();
    args.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  if (args.empty()) return;
  // The loader splits LD_PRELOAD at blanks and colons: such a path is given
  // as a descriptor of the file, which the new program keeps.
  std::string named = preload;
  if (preload.find_first_of(" \t:") != std::string::npos) {
    int fd = open(preload.c_str(), O_RDONLY);
    if (fd < 0) return;
    named = "/proc/self/fd/" + std::to_string(fd);
  }
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0) environment.emplace_back(*e);
  environment.push_back("LD_PRELOAD=" + named);
  environment.push_back(marker + "=1");
  std::vector<char*> argv, envp;
  for (std::string& arg : args) argv.push_back(arg.data());
  for (std::string& variable : environment) envp.push_back(variable.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  execve("/proc/self/exe", argv.data(), envp.data());
}

}  // namespace modhost::process
