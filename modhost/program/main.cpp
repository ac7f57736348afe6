#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "command_job/command_job.h"
#include "console/activity.h"
#include "console/message_prefix.h"
#include "console/program_arguments.h"
#include "console/standard_streams.h"
#include "console/terminal.h"
#include "process/job.h"
#include "process/job_child.h"
#include "program/modhost_main.h"

namespace {

// MODHOST_EXIT_BASE, set by the native modhost that runs this one under
// Wine: the exit code is offset by it, so that a code Wine itself gives (it
// cannot start, say) is never taken for one of modhost's. Removed here, so
// that nothing this program starts sees it.
int exitBase() {
  const char* value = std::getenv("MODHOST_EXIT_BASE");
  int base = value != nullptr ? std::atoi(value) : 0;
#ifdef _WIN32
  _putenv("MODHOST_EXIT_BASE=");
#else
  unsetenv("MODHOST_EXIT_BASE");
#endif
  return base > 0 && base < 200 ? base : 0;
}

}  // namespace

int main(int argc, char** argv) {
  modhost::process::prepareProcess();
  modhost::cli::takeStandardStreams();
  const int base = exitBase();
  // Before any module is loaded: the job's token must not be in its reach
  // from the environment.
  modhost::process::JobChild::takeFromEnvironment();
  modhost::cli::startJobChild();
  modhost::cli::plainLineEndsWhenRedirected();
  modhost::cli::installOutOfMemoryEnding();
  std::vector<std::string> args = modhost::cli::programArguments(argc, argv);
  modhost::cli::Streams io{std::cout, std::cerr, std::cin, modhost::cli::standardInputIsTerminal()};
  int code = modhost::cli::runModhost(args, io);
  // Once, by the process the user started: its jobs ran without namespaces.
  if (const std::string refusal = modhost::process::namespaceRefusal();
      !refusal.empty() && modhost::process::JobChild::current() == nullptr)
    io.err << modhost::cli::messagePrefix()
           << "note: the module ran without a PID namespace of its own (" << refusal
           << "), so it could signal modhost, and a process it left in a session of its own "
              "would outlive a modhost killed by SIGKILL\n";
  code = modhost::cli::finishStandardStreams(code);
  modhost::cli::endJobChild(code);
  return base + code;
}
