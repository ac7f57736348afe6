// The Windows host runs the activation in its own process (a child would
// need the whole run handed over on a command line); what it adds is a
// report of a crash, so that a module's abort() (which msvcrt ends with exit
// code 3, modhost's "cannot load") or an access violation is told apart.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "cli/activation_process.h"
#include "cli/cli_error.h"
#include "cli/crash_report.h"

namespace modhost::cli {

namespace {

const std::string* guardedActivation = nullptr;
CallLog* guardedLog = nullptr;
LastCallNote guardedNote;
LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = nullptr;
void (*previousAbortHandler)(int) = SIG_DFL;

[[noreturn]] void reportAndExit(const std::string& how) {
  CrashFacts facts;
  facts.how = how;
  facts.activation = guardedActivation != nullptr ? *guardedActivation : "the server";
  facts.lastCall = guardedNote.describe();
  facts.calls = guardedNote.calls;
  std::string text = crashReport(facts);
  std::fflush(stdout);
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
  std::_Exit(kExitModuleFault);
}

void onAbort(int) { reportAndExit("called abort() (SIGABRT)"); }

// exit() from the module runs the exit handlers; while an activation is
// guarded, that is the module ending the process.
void onExit() {
  if (guardedActivation != nullptr) reportAndExit("ended the process through exit()");
}

LONG WINAPI onException(EXCEPTION_POINTERS* pointers) {
  char code[64];
  std::snprintf(code, sizeof code, "raised exception 0x%08lX",
                static_cast<unsigned long>(pointers->ExceptionRecord->ExceptionCode));
  std::string how = code;
  if (pointers->ExceptionRecord->ExceptionCode == EXCEPTION_ACCESS_VIOLATION)
    how += " (access violation)";
  reportAndExit(how);
}

}  // namespace

bool childProcessesAvailable() { return false; }

ChildEnd runInChild(const std::function<int(Streams&)>&, CallLog&, Streams&) {
  throw usageError("this build of modhost runs the activation in its own process only");
}

InProcessGuard::InProcessGuard(const std::string& activation, CallLog& log) {
  static const bool exitHandlerSet = std::atexit(onExit) == 0;
  (void)exitHandlerSet;
  guardedActivation = &activation;
  guardedNote = LastCallNote{};
  guardedLog = &log;
  log.setNote(&guardedNote);
  previousAbortHandler = std::signal(SIGABRT, onAbort);
  previousFilter = SetUnhandledExceptionFilter(onException);
}

InProcessGuard::~InProcessGuard() {
  SetUnhandledExceptionFilter(previousFilter);
  std::signal(SIGABRT, previousAbortHandler);
  guardedActivation = nullptr;
  if (guardedLog != nullptr) guardedLog->setNote(nullptr);
  guardedLog = nullptr;
}

}  // namespace modhost::cli
