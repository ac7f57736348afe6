// Runs the modhost program as a child process, for end-to-end tests: the
// one way every test starts it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorlex::test {

struct ProcessResult {
  int exitCode = -1;  // -1 when the child did not exit normally
  int signal = 0;     // the signal that ended it, if one did
  std::string out;
  std::string err;
  long maxResidentKb = 0;  // the largest resident size of modhost or a process it waited for
};

// How runModhost starts modhost, beyond its arguments.
struct Launch {
  std::string input;                     // standard input, through a file
  std::uint64_t addressSpaceLimit = 0;   // RLIMIT_AS in bytes; 0: none
  bool ignoreChildSignals = false;       // SIGCHLD ignored, as some CI runners leave it
  std::vector<std::string> environment;  // "NAME=value" added
  std::uint64_t fileSizeLimit = 0;       // RLIMIT_FSIZE in bytes, SIGXFSZ ignored; 0: none
  int user = -1;          // when root: the user id (and group id) modhost runs as; -1: unchanged
  std::string directory;  // the folder it starts in; "": this process's
  // The program started, with modhost's arguments: "" is modhost; Wine,
  // say, for modhost.exe (its path the first argument).
  std::string program;
  // Where standard output and error go: "" captures them into `out` and
  // `err`; else the file named ("/dev/full", "/dev/null", ...), opened for
  // writing, and the result's text stays empty.
  std::string outputTo, errorsTo;
  // Standard output a pipe whose reader takes this many bytes (into `out`)
  // and then closes it, as `| head -c N` does; -1: not a pipe.
  long closeOutputAfter = -1;
  // `signal` sent to modhost (modhost only, never its children) once it has
  // run `signalAfterSeconds`; 0: none.
  int signal = 0;
  double signalAfterSeconds = 0;
};

// The one way the tests start modhost (natively, or modhost.exe through
// Wine). Standard input is never a terminal.
ProcessResult runModhost(const std::vector<std::string>& args, const Launch& launch);

// The same, with standard input `input` and a cap on the address space
// (RLIMIT_AS, in bytes) when `addressSpaceLimit` is nonzero.
ProcessResult runModhost(const std::vector<std::string>& args, const std::string& input = "",
                         std::uint64_t addressSpaceLimit = 0);

// modhost on a pseudo-terminal (started as runModhost starts it, standard
// input, output and error the terminal): waits for `prompt` in its output,
// then types `answer`, and collects everything it writes until it exits.
// Gives up (and kills the child) after `timeoutSeconds`.
ProcessResult runModhostOnTerminal(const std::vector<std::string>& args, const std::string& prompt,
                                   const std::string& answer, int timeoutSeconds = 20);

// The children of this process that have ended and wait to be reaped, by
// name: with this process a subreaper (PR_SET_CHILD_SUBREAPER), what a
// modhost that ended left unreaped.
std::vector<std::string> zombieChildren();

// Paths the build passes in.
std::string modhostPath();
std::string modulePath();
std::string examplePath();

// A fresh directory for one test's files.
std::string scratchDirectory();
void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);

}  // namespace quorlex::test
