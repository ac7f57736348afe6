// The child process of `modhost run` on POSIX: fork, a pipe for the report
// and a page of shared memory where the child notes each host call.
#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <sstream>
#include <stdexcept>

#include "cli/activation_process.h"
#include "cli/activity.h"
#include "cli/cli_error.h"

namespace modhost::cli {

namespace {

// The report travels as one frame: the magic at byte 0, the exit code at 4, the two text sizes at
// 8 and 16, then both texts from byte 24. runChild builds it and runInChild takes it apart, so the
// two must change together.
constexpr char kMagic[4] = {'Q', 'R', 'U', 'N'};
constexpr std::size_t kHeaderSize = 4 + 4 + 8 + 8;

// Lowest byte first, whatever the machine's byte order: 258 in 4 bytes becomes 2, 1, 0, 0.
void putNumber(std::string& frame, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) frame += char((value >> (8 * i)) & 0xFF);
}

// The step through uint8_t stops a byte above 127 from being sign-extended over the higher bytes.
// The caller must already know that the frame reaches at + bytes.
std::uint64_t getNumber(const std::string& frame, std::size_t at, int bytes) {
  std::uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) value |= std::uint64_t(std::uint8_t(frame[at + i])) << (8 * i);
  return value;
}

// A pipe may take only part of a long report in one write, so each round goes on where the last
// one stopped. False means that the report is incomplete.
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

// Runs in the forked child and must not return, because the code after the call belongs to the
// parent. Exceptions therefore become a message and an exit code here.
[[noreturn]] void runChild(const std::function<int(Streams&)>& work, CallLog& log,
                           LastCallNote& note, Streams& io, int reportFd) {
  int code = kExitLoad;
  std::ostringstream out, err;
  try {
    log.setNote(&note);
    Streams report{out, err, io.in, io.inIsTerminal};
    code = work(report);
  } catch (const CliError& error) {
    err << "modhost: " << error.what() << '\n';
    code = error.code();
  } catch (const std::bad_alloc&) {
    err << outOfMemoryMessage();
    code = kExitLoad;
  } catch (const std::length_error&) {
    err << outOfMemoryMessage();
    code = kExitLoad;
  } catch (const std::exception& error) {
    err << "modhost: internal error while running the activation: " << error.what() << '\n';
    code = kExitLoad;
  }
  log.setNote(nullptr);
  std::fflush(nullptr);  // what the module printed, as an exit would
  std::string frame(kMagic, 4);
  putNumber(frame, std::uint32_t(code), 4);
  std::string outText = out.str(), errText = err.str();
  putNumber(frame, outText.size(), 8);
  putNumber(frame, errText.size(), 8);
  frame += outText;
  frame += errText;
  // _exit skips the exit handlers and static destructors inherited from the parent. The process's
  // code says only whether the frame was written; the work's own code is inside it.
  _exit(writeAll(reportFd, frame) ? 0 : 1);
}

// Reads the report until the pipe ends, or until the child is gone (a
// process it started may hold the pipe open); reaps the child.
int collect(pid_t child, int fd, std::string& bytes) {
  int status = 0;
  bool reaped = false;
  char buffer[65536];
  for (;;) {
    pollfd watch{fd, POLLIN, 0};
    // The 200 ms limit lets the loop notice a child that has ended while another process keeps the
    // pipe open.
    int ready = poll(&watch, 1, 200);
    if (ready < 0 && errno == EINTR) continue;
    if (ready > 0) {
      ssize_t n = read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      bytes.append(buffer, std::size_t(n));
      continue;
    }
    if (!reaped && waitpid(child, &status, WNOHANG) == child) reaped = true;
    if (reaped) {  // drain what it wrote before it ended
      pollfd last{fd, POLLIN, 0};
      while (poll(&last, 1, 0) > 0) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        bytes.append(buffer, std::size_t(n));
      }
      break;
    }
  }
  // The pipe can end before the child does, so this wait blocks.
  while (!reaped) {
    if (waitpid(child, &status, 0) == child)
      reaped = true;
    else if (errno != EINTR)
      break;
  }
  return status;
}

}  // namespace

bool childProcessesAvailable() { return true; }

ChildEnd runInChild(const std::function<int(Streams&)>& work, CallLog& log, Streams& io) {
  // MAP_SHARED lets the parent read the child's notes even after a crash; with a private mapping
  // the child's writes would stay in its own copy.
  void* shared = mmap(nullptr, sizeof(LastCallNote), PROT_READ | PROT_WRITE,
                      MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED)
    throw loadError(std::string("cannot share memory with the activation's process: ") +
                    std::strerror(errno) + "; run with --in-process");
  auto* note = new (shared) LastCallNote{};
  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    munmap(shared, sizeof(LastCallNote));
    throw loadError(std::string("cannot make a pipe to the activation's process: ") +
                    std::strerror(errno) + "; run with --in-process");
  }
  io.out.flush();
  io.err.flush();
  std::fflush(nullptr);  // or the child would print what is buffered again
  pid_t child = fork();
  if (child < 0) {
    // Saved first because the clean-up calls may change errno.
    int error = errno;
    close(pipeFds[0]);
    close(pipeFds[1]);
    munmap(shared, sizeof(LastCallNote));
    throw loadError(std::string("cannot start the activation's process: ") + std::strerror(error) +
                    "; run with --in-process");
  }
  if (child == 0) {
    close(pipeFds[0]);
    runChild(work, log, *note, io, pipeFds[1]);
  }
  // While the parent holds a write end the pipe never reports its end, and collect could finish
  // only through its timed check.
  close(pipeFds[1]);
  std::string bytes;
  int status = collect(child, pipeFds[0], bytes);
  close(pipeFds[0]);

  ChildEnd end;
  // Read after collect has waited for the child and before the page is unmapped.
  end.calls = note->calls;
  end.lastCall = note->describe();
  munmap(shared, sizeof(LastCallNote));
  // Tested before the frame, so a child killed after sending a full report still counts as
  // crashed.
  if (WIFSIGNALED(status)) {
    end.kind = ChildEnd::Kind::kSignal;
    end.signal = WTERMSIG(status);
    const char* name = strsignal(end.signal);
    end.how = "was killed by signal " + std::to_string(end.signal) + " (" +
              (name != nullptr ? name : "unknown signal") + ")";
    return end;
  }
  end.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  bool complete = bytes.size() >= kHeaderSize && std::memcmp(bytes.data(), kMagic, 4) == 0;
  if (complete) {
    std::uint64_t outSize = getNumber(bytes, 8, 8), errSize = getNumber(bytes, 16, 8);
    // Bounding each size first keeps the sum from wrapping around. With texts of 5 and 3 bytes the
    // frame must be exactly 24 + 5 + 3 = 32 bytes long.
    complete = end.exitCode == 0 && outSize <= bytes.size() && errSize <= bytes.size() &&
               kHeaderSize + outSize + errSize == bytes.size();
    if (complete) {
      end.kind = ChildEnd::Kind::kReported;
      end.exitCode = int(getNumber(bytes, 4, 4));
      end.out = bytes.substr(kHeaderSize, outSize);
      end.err = bytes.substr(kHeaderSize + outSize, errSize);
      return end;
    }
  }
  end.kind = ChildEnd::Kind::kExited;
  end.how = "ended its process with exit code " + std::to_string(end.exitCode) +
            " before it could report";
  return end;
}

InProcessGuard::InProcessGuard(const std::string&, CallLog&) {}
InProcessGuard::~InProcessGuard() = default;

}  // namespace modhost::cli
