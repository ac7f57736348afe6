#include "validate/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "validate/child_report.h"

namespace modhost::validate {

namespace {

long long nowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000ll + now.tv_nsec / 1000000;
}

[[noreturn]] void execChild(const ChildRequest& request, int reportFd) {
  if (dup2(reportFd, kChildReportFd) < 0) _exit(126);
  // The child's standard output goes to standard error, so that whatever a
  // module prints cannot mix with the report.
  dup2(STDERR_FILENO, STDOUT_FILENO);
  if (!request.preload.empty()) {
    // The loader splits LD_PRELOAD at blanks and colons, so a path holding
    // one (an install under "/opt/my tools") is preloaded by descriptor.
    std::string preload = request.preload;
    if (preload.find_first_of(" \t:") != std::string::npos) {
      int fd = open(preload.c_str(), O_RDONLY);
      if (fd >= 0) preload = "/proc/self/fd/" + std::to_string(fd);
    }
    setenv("LD_PRELOAD", preload.c_str(), 1);
  }
  std::vector<char*> argv;
  static char program[] = "modhost";
  argv.push_back(program);
  for (const std::string& arg : request.args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  execv("/proc/self/exe", argv.data());
  _exit(127);
}

void writeAll(int fd, const std::string& text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t wrote = write(fd, data, left);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) break;
    data += wrote;
    left -= std::size_t(wrote);
  }
}

std::string howItEnded(int status) {
  if (WIFSIGNALED(status)) {
    int signal = WTERMSIG(status);
    return "the check's process was killed by signal " + std::to_string(signal) + " (" +
           strsignal(signal) + ")";
  }
  if (WIFEXITED(status))
    return "the check's process exited with code " + std::to_string(WEXITSTATUS(status)) +
           " before reporting";
  return "the check's process ended before reporting";
}

}  // namespace

void prepareCheckProcess() {}

std::string thisProgram() {
  char path[4096];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? std::string(path, std::size_t(length)) : "modhost";
}

CheckOutcome runCheckInChild(const ChildRequest& request) {
  int fds[2];
  if (pipe(fds) != 0) return {CheckStatus::kCrashed, "cannot make a pipe for the check's process"};
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return {CheckStatus::kCrashed, "cannot start the check's process"};
  }
  if (pid == 0) {
    close(fds[0]);
    execChild(request, fds[1]);
  }
  close(fds[1]);
  std::string report;
  bool timedOut = false;
  const long long deadline = nowMs() + request.timeoutSeconds * 1000ll;
  for (;;) {
    long long left = deadline - nowMs();
    if (left <= 0) {
      timedOut = true;
      break;
    }
    pollfd poller{fds[0], POLLIN, 0};
    int ready = poll(&poller, 1, int(left > 1000000 ? 1000000 : left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    char buffer[4096];
    ssize_t got = read(fds[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // the child closed its end: it has reported or ended
    report.append(buffer, std::size_t(got));
  }
  close(fds[0]);
  int status = 0;
  if (!timedOut) {
    // It has closed its end; give it the rest of the time to exit.
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (nowMs() >= deadline) {
        timedOut = true;
        break;
      }
      usleep(2000);
    }
  }
  if (timedOut) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return {CheckStatus::kCrashed, "the check's process gave no result within " +
                                       std::to_string(request.timeoutSeconds) +
                                       " s and was stopped (a hang?)" + lastActivity(report)};
  }
  CheckOutcome outcome;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && parseOutcome(report, outcome))
    return outcome;
  return {CheckStatus::kCrashed, howItEnded(status) + lastActivity(report)};
}

void reportProgress(int fd, const std::string& activity) { writeAll(fd, progressFrame(activity)); }

void reportToParent(int fd, const CheckOutcome& outcome) {
  writeAll(fd, outcomeFrame(outcome));
  close(fd);
}

}  // namespace modhost::validate
