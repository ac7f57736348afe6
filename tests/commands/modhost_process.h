// Runs the modhost program as a child process, for end-to-end tests.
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
  int user = -1;  // when root: the user id (and group id) modhost runs as; -1: unchanged
};
ProcessResult runModhost(const std::vector<std::string>& args, const Launch& launch);

// Standard input is `input` through a pipe, so never a terminal. A nonzero
// `addressSpaceLimit` caps the child's address space (RLIMIT_AS), in bytes.
ProcessResult runModhost(const std::vector<std::string>& args, const std::string& input = "",
                         std::uint64_t addressSpaceLimit = 0);

// Runs modhost on a pseudo-terminal: waits for `prompt` in its output, then
// types `answer`, and collects everything it writes until it exits. Gives up
// (and kills the child) after `timeoutSeconds`.
ProcessResult runModhostOnTerminal(const std::vector<std::string>& args, const std::string& prompt,
                                   const std::string& answer, int timeoutSeconds = 20);

// Paths the build passes in.
std::string modhostPath();
std::string modulePath();
std::string examplePath();

// A fresh directory for one test's files.
std::string scratchDirectory();
void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);

}  // namespace quorlex::test
