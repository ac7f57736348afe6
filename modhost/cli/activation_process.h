// Where `modhost run` runs the activation: by default in a child process, so
// that a module that crashes ends only the child and the parent reports the
// crash; in this process with --in-process (for a debugger) or where the
// platform has no child processes (the Windows host).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "cli/commands.h"
#include "host/call_log.h"

namespace modhost::cli {

// How the child ended.
struct ChildEnd {
  enum class Kind {
    kReported,  // it sent its report: `exitCode`, `out` and `err` hold it
    kSignal,    // it was killed by `signal`
    kExited,    // it exited with `exitCode` without a (complete) report
  };
  Kind kind = Kind::kReported;
  int exitCode = 0;
  int signal = 0;
  std::string out;
  std::string err;
  std::string how;          // "was killed by signal 11 (...)", for a crash report
  std::string lastCall;     // the last host call the child made, "" for none
  std::uint64_t calls = 0;  // the host calls it made
};

// Whether runInChild can be used on this platform.
bool childProcessesAvailable();

// Runs `work` in a child process. Its report streams are buffers whose
// contents come back in ChildEnd; standard input and standard error stay
// the parent's, so a prompt on the terminal still works. `log` is watched
// in the child for the last call. Throws CliError when no child can be
// started.
ChildEnd runInChild(const std::function<int(Streams& report)>& work, CallLog& log, Streams& io);

// For a run in this process: until the guard goes away, an abort or a fatal
// fault of the module is reported on standard error as a crash (with
// `activation` and the last call of `log`) and the process exits with code 1,
// where the platform's own ending would be ambiguous (msvcrt's abort() exits
// with 3). Nothing where a debugger should see the signal (POSIX).
class InProcessGuard {
 public:
  InProcessGuard(const std::string& activation, CallLog& log);
  ~InProcessGuard();
  InProcessGuard(const InProcessGuard&) = delete;
  InProcessGuard& operator=(const InProcessGuard&) = delete;
};

}  // namespace modhost::cli
