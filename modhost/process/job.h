// Runs a program (by default modhost itself, again) for one job, the one way
// modhost starts a process, on POSIX and on Windows. The child gets a clean
// set of descriptors or handles: its standard three (inherited, or /dev/null
// and a capture pipe) and, for a job with a channel, a report pipe, a token
// pipe and a shared note page, which it finds through MODHOST_JOB (job_child.h).
// The job has a time limit, a memory limit and a bounded channel; when it
// ends, or the parent dies or is told to stop, the whole tree of its
// descendants is ended: on Linux a PID namespace of its own where the system
// allows one (job_namespace.h), else a process group and a subreaper (the
// child dies with the parent); a job object with kill-on-close on Windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace modhost::process {

struct JobRequest {
  std::string program;                   // "": this program
  std::vector<std::string> args;         // after the program's name
  std::vector<std::string> environment;  // "NAME=value" set in the child; "NAME" removed
  std::string preload;                   // a library the child preloads (POSIX), or ""

  bool channel = true;                   // a report channel led by `token`
  std::string token;                     // with a channel: written to the child's token pipe
  std::size_t channelLimit = 16u << 20;  // bytes; past it the job is ended
  // Given the channel's bytes as they arrive, and once more when the job
  // has ended (`ended`): it may take what it has read from the front, and
  // only what stays counts towards channelLimit; false ends the job as a
  // full channel. Unset: JobEnd::channel keeps every byte.
  std::function<bool(std::string& channel, bool ended)> onChannel;
  std::size_t noteBytes = 0;  // a page the child writes and the parent reads; 0: none

  bool captureOutput = false;  // standard output and error to a pipe (its last 64 KiB kept)
  bool inheritInput = false;   // standard input the parent's; else an empty one
  double timeoutSeconds = 0;   // 0: none
  // A limit of its own for one stage the child reports on the channel (a
  // loader that hangs on a damaged file is ended after seconds, not after
  // the job's limit): each time `inStage` finds by what came on the channel
  // that the child has entered that stage, it may stay in it `stageSeconds`.
  // 0: none.
  double stageSeconds = 0;
  std::function<bool(const std::string& channel)> inStage;
  // Whether the whole tree of the child's descendants is ended with it. Off
  // only for Wine: its server and services are shared by every program of
  // the prefix and outlive any one of them by design, and modhost.exe holds
  // its own children in job objects. Then only the child itself is ended.
  bool endDescendants = true;
  std::uint64_t memoryMb = 0;  // the child's address space (POSIX) or memory (Windows); 0: none
};

struct JobEnd {
  enum class How {
    kExited,         // `code` is its exit code
    kSignalled,      // `code` is the signal (on Windows: the exception code)
    kStopped,        // it stopped itself (SIGSTOP) and was ended
    kTimedOut,       // it outlived the time limit and was ended
    kStageTimedOut,  // it stayed in the stage past `stageSeconds` and was ended
    kChannelFull,    // more than the channel's limit arrived on it, and it was ended
    kNotStarted,     // `error` says why
  };
  How how = How::kNotStarted;
  int code = 0;
  std::string channel;  // the bytes that arrived on the channel
  std::string output;   // captured output, the last 64 KiB
  std::string note;     // the note page as the child left it
  std::string error;    // kNotStarted: why
  int startError = 0;   // kNotStarted by a failed exec: its errno (ENOEXEC, ENOENT, ...)
  double seconds = 0;   // from start to end
};

// Runs the job to its end. Safe to call from several threads at once.
JobEnd runJob(const JobRequest& request);

// Whether the channel is past the job's bound, once its onChannel (if any)
// has read it: what the platforms' runJob ask after each read.
bool channelFull(const JobRequest& request, std::string& channel, bool ended);

// "was killed by signal 11 (Segmentation fault)", "exited with code 3",
// "raised Windows exception 0xC0000005 (access violation)", ...: how the
// process ended, to follow "the activation's process" and the like.
std::string describeEnd(const JobEnd& end, const JobRequest& request);

// "Segmentation fault" for a signal; on Windows, the exception's name.
std::string signalName(int signal);

// This program's file.
std::string thisProgramPath();

// Whether standard output is a terminal.
bool outputIsTerminal();

// To call first in main: how a process of modhost starts on this platform.
// SIGCHLD back to its default (a caller may have ignored it, which would make
// every child vanish unreaped); on Windows, a crash ends the process with its
// exception code at once, with no debugger started and no dialogue shown.
void prepareProcess();

// Ends every job still running and whatever they started, and reaps them
// (for an interrupt, before modhost ends: async-signal-safe).
void endAllJobs();

// Why jobs here run without namespaces of their own (the system refuses
// them), once a job has tried; "" when they have them, or where there are
// none to have (Windows).
std::string namespaceRefusal();

// Runs this program again in this process (an exec, for a debugger already
// attached), with its arguments, `preload` preloaded and `marker` set in its
// environment, so that a library that cannot be loaded is not preloaded for
// ever. Returns only when the exec fails, or at once where processes have no
// preloading (Windows).
void restartWithPreload(const std::string& preload, const std::string& marker);

}  // namespace modhost::process
