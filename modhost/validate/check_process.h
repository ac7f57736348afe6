// One check's process, as the platform starts and ends it: the validator's
// own program again, with the report channel on a known descriptor, the
// run's token on another, its output captured, a time limit and a memory
// limit. The parent waits for the process itself, not for its pipes, and
// ends its whole process group when done, so a grandchild that keeps a
// pipe open changes nothing. The POSIX version is check_process_posix.cpp;
// a Windows twin (CreateProcess, a job object) would sit beside it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace modhost::validate {

// The descriptors the child finds its report channel and its token on.
inline constexpr int kChildReportFd = 97;
inline constexpr int kChildTokenFd = 98;

struct ProcessRequest {
  std::vector<std::string> args;  // after the program: "validate", MODULE, ...
  std::string preload;            // LD_PRELOAD for the child, or ""
  std::string token;              // written to the child's token descriptor
  int timeoutSeconds = 300;
  std::uint64_t memoryMb = 0;  // address-space limit; 0: none
};

struct ProcessEnd {
  enum class How { kExited, kSignalled, kTimedOut, kNotStarted };
  How how = How::kNotStarted;
  int code = 0;        // the exit code, or the signal
  std::string report;  // what arrived on the report channel
  std::string output;  // its standard output and error, the last 64 KiB
  std::string error;   // kNotStarted: why
  double seconds = 0;  // from start to end
};

// Runs the child to its end. Safe to call from several threads at once.
ProcessEnd runCheckProcess(const ProcessRequest& request);

// The child's side: the token from its descriptor ("" when none came).
std::string readTokenFromParent(int fd);
// Writes all of `bytes` to `fd`.
void writeToParent(int fd, const std::string& bytes);
void closeChannel(int fd);
// Whether standard output is a terminal (for the progress line).
bool outputIsTerminal();
// "Segmentation fault" for a signal number (on Windows: the exception).
std::string signalName(int signal);
// This program's file, which the checks' processes run.
std::string thisProgramPath();
// The child's side, first: on Windows a crash then ends the process with
// its exception code at once, with no debugger started (Wine starts one).
void prepareCheckProcess();

}  // namespace modhost::validate
