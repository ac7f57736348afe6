// `list` and `run` touch the module only in a child process: this program
// again, with the same command line, as a child of modhost
// (process/modhost_child.h). The child hands what it prints to the parent
// in output records (child_output.h), tells it each stage it enters
// (module_stage.h) and, last, its exit code, and notes every host call in
// the job's note page; the parent prints the output as it comes, then
// relays the exit code, or reports how the child ended and in which stage.
// The child's own standard output and error (what the module writes there)
// go to a pipe the parent prints on its standard error after the child.
#pragma once

#include <string>
#include <vector>

#include "command_job/crash_report.h"
#include "console/streams.h"
#include "host/call_log.h"

namespace modhost::cli {

struct CommandJob {
  double timeoutSeconds = 0;  // 0: none
  bool interactive = false;   // the child may prompt on standard input
  bool json = false;          // a crash is also reported as a JSON object on standard output
  double loadingSeconds = 0;  // the limit of the module's loading stage; 0: none
  CommandStages stages;       // how the crash report names what the command does
};

// The parent's side: runs `command` with `args` in a child and gives its exit
// code (0 to 3 only).
int runCommandInJob(const std::string& command, const std::vector<std::string>& args, Streams& io,
                    const CommandJob& job);

// The child's side, in a job's child only (else nothing happens): start
// before the command runs, end with its exit code once its output is flushed.
void startJobChild();
void endJobChild(int code);
// Notes the calls of `log` in the job's note page, from now on, and a fault
// in a guarded record (records/handed_out.h) there too.
void noteCallsForParent(CallLog& log);
// The note page as the child left it, read without trusting its pointers:
// the last host call ("" for none), the calls made, and a fault in a
// guarded record ("" for none).
struct CallNote {
  std::string lastCall;  // "countPolygons(1, 0)", or "countPolygons" without its arguments
  bool withArguments = false;
  std::uint64_t calls = 0;
  std::string guardHit;
};
CallNote readCallNote(const std::string& page);
// The size of the note page that noteCallsForParent writes.
std::size_t callNoteBytes();
// Tells the parent that `server`'s activation, described as `what`, begins.
void enterActivation(const std::string& what);

}  // namespace modhost::cli
