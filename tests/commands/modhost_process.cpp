#include "modhost_process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace quorlex::test {

namespace {

std::vector<char*> argvFor(const std::vector<std::string>& args, std::vector<std::string>& store,
                           const std::string& program = "") {
  store.clear();
  store.push_back(program.empty() ? modhostPath() : program);
  store.insert(store.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : store) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return argv;
}

int exitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// In the forked child, its standard streams in place: the rest of `launch`,
// then modhost.
[[noreturn]] void becomeModhost(std::vector<char*>& argv, const Launch& launch) {
  signal(SIGPIPE, SIG_DFL);  // as a shell starts it, whatever the test program does
  if (launch.addressSpaceLimit != 0) {
    rlimit limit{rlim_t(launch.addressSpaceLimit), rlim_t(launch.addressSpaceLimit)};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(127);
  }
  if (launch.fileSizeLimit != 0) {
    // A write past the limit fails with EFBIG, as a full disk fails one.
    rlimit limit{rlim_t(launch.fileSizeLimit), rlim_t(launch.fileSizeLimit)};
    signal(SIGXFSZ, SIG_IGN);
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
  }
  if (!launch.directory.empty() && chdir(launch.directory.c_str()) != 0) _exit(127);
  if (launch.ignoreChildSignals) signal(SIGCHLD, SIG_IGN);
  for (const std::string& entry : launch.environment) putenv(const_cast<char*>(entry.c_str()));
  if (launch.user >= 0 && (setgroups(0, nullptr) != 0 || setgid(gid_t(launch.user)) != 0 ||
                           setuid(uid_t(launch.user)) != 0))
    _exit(127);
  execv(argv[0], argv.data());
  _exit(127);
}

}  // namespace

std::string modhostPath() { return MODHOST_PATH; }
std::string modulePath() { return QUORLEX_MODULE_PATH; }
std::string examplePath() { return EXAMPLE_OBJECT_PATH; }

std::string scratchDirectory() {
  // Each test program removes the folders it made when it ends.
  struct Made {
    std::vector<std::string> folders;
    ~Made() {
      std::error_code ignored;
      for (const std::string& folder : folders) std::filesystem::remove_all(folder, ignored);
    }
  };
  static Made made;
  std::string pattern = std::string(SCRATCH_ROOT) + "/cli-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("mkdtemp failed in " SCRATCH_ROOT);
  made.folders.push_back(pattern);
  return pattern;
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
  if (!file) throw std::runtime_error("cannot write " + path);
}

std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<std::string> zombieChildren() {
  std::vector<std::string> names;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::istringstream children(readFile(task.path().string() + "/children"));
    for (long pid = 0; children >> pid;) {
      const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
      const std::size_t open = stat.find('('), close = stat.rfind(')');
      if (open != std::string::npos && close != std::string::npos && close + 2 < stat.size() &&
          stat[close + 2] == 'Z')
        names.push_back(stat.substr(open + 1, close - open - 1));
    }
  }
  return names;
}

ProcessResult runModhost(const std::vector<std::string>& args, const std::string& input,
                         std::uint64_t addressSpaceLimit) {
  Launch launch;
  launch.input = input;
  launch.addressSpaceLimit = addressSpaceLimit;
  return runModhost(args, launch);
}

ProcessResult runModhost(const std::vector<std::string>& args, const Launch& launch) {
  std::string directory = scratchDirectory();
  std::string inPath = directory + "/stdin";
  std::string outPath = launch.outputTo.empty() ? directory + "/stdout" : launch.outputTo;
  std::string errPath = launch.errorsTo.empty() ? directory + "/stderr" : launch.errorsTo;
  writeFile(inPath, launch.input);
  std::vector<std::string> store;
  std::vector<char*> argv = argvFor(args, store, launch.program);
  int pipeEnds[2] = {-1, -1};
  const bool piped = launch.closeOutputAfter >= 0;
  if (piped && pipe2(pipeEnds, O_CLOEXEC) != 0) return {};
  if (launch.closeOutputAfter == 0) {  // closed before modhost starts: its first write fails
    close(pipeEnds[0]);
    pipeEnds[0] = -1;
  }
  pid_t child = fork();
  if (child == 0) {
    int in = open(inPath.c_str(), O_RDONLY);
    int out = pipeEnds[1] >= 0 ? dup(pipeEnds[1])
                               : open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    for (int fd : {in, out, err})
      if (fd > 2) close(fd);
    becomeModhost(argv, launch);
  }
  ProcessResult result;
  std::thread reader;
  if (pipeEnds[1] >= 0) close(pipeEnds[1]);
  if (pipeEnds[0] >= 0) {
    reader = std::thread([&result, &launch, fd = pipeEnds[0]] {
      char buffer[4096];
      while (result.out.size() < std::size_t(launch.closeOutputAfter)) {
        std::size_t want =
            std::min(sizeof buffer, std::size_t(launch.closeOutputAfter) - result.out.size());
        ssize_t got = read(fd, buffer, want);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        result.out.append(buffer, std::size_t(got));
      }
      close(fd);
    });
  }
  if (child < 0) {
    if (reader.joinable()) reader.join();
    return result;
  }
  int status = 0;
  rusage usage{};
  bool reaped = false;
  if (launch.signal != 0) {
    auto due =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(launch.signalAfterSeconds);
    while (!reaped && std::chrono::steady_clock::now() < due) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      reaped = wait4(child, &status, WNOHANG, &usage) == child;
    }
    if (!reaped) kill(child, launch.signal);
  }
  while (!reaped && wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  if (reader.joinable()) reader.join();
  result.exitCode = exitCodeOf(status);
  result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  result.maxResidentKb = usage.ru_maxrss;
  if (launch.outputTo.empty() && !piped) result.out = readFile(outPath);
  if (launch.errorsTo.empty()) result.err = readFile(errPath);
  return result;
}

ProcessResult runModhostOnTerminal(const std::vector<std::string>& args, const std::string& prompt,
                                   const std::string& answer, int timeoutSeconds) {
  std::vector<std::string> store;
  std::vector<char*> argv = argvFor(args, store);
  int master = -1;
  pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
  if (child == 0) becomeModhost(argv, Launch{});
  ProcessResult result;
  if (child < 0) return result;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  bool answered = false;
  char buffer[4096];
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      kill(child, SIGKILL);
      break;
    }
    pollfd poller{master, POLLIN, 0};
    if (poll(&poller, 1, int(left.count())) <= 0) continue;
    ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) break;  // the child closed the terminal
    result.out.append(buffer, std::size_t(got));
    if (!answered && result.out.find(prompt) != std::string::npos) {
      answered = true;
      if (write(master, answer.data(), answer.size()) < 0) break;
    }
  }
  close(master);
  int status = 0;
  waitpid(child, &status, 0);
  result.exitCode = exitCodeOf(status);
  return result;
}

}  // namespace quorlex::test
