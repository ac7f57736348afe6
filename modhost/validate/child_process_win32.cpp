// The Windows twin of child_process.cpp: each check runs in a new process
// of this program (CreateProcess), in a job object that ends it and
// everything it started when the time is up. The report comes through an
// anonymous pipe framed as on POSIX; the child finds the pipe's write end
// by the handle number that replaces the value of --report-fd.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "validate/child_process.h"
#include "validate/child_report.h"

namespace modhost::validate {

namespace {

HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(fd)); }

void writeAll(int fd, const std::string& text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    DWORD wrote = 0;
    if (!WriteFile(handleOf(fd), data, DWORD(left), &wrote, nullptr) || wrote == 0) break;
    data += wrote;
    left -= wrote;
  }
}

// One argument as CommandLineToArgvW and the C runtime read it back.
std::string quoted(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) return arg;
  std::string result = "\"";
  std::size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"')
      result.append(backslashes * 2 + 1, '\\');
    else
      result.append(backslashes, '\\');
    backslashes = 0;
    result += c;
  }
  result.append(backslashes * 2, '\\');
  return result + "\"";
}

std::string exceptionName(DWORD code) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
      return "access violation";
    case EXCEPTION_STACK_OVERFLOW:
      return "stack overflow";
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
      return "integer division by zero";
    case EXCEPTION_ILLEGAL_INSTRUCTION:
      return "illegal instruction";
    case EXCEPTION_PRIV_INSTRUCTION:
      return "privileged instruction";
    case EXCEPTION_BREAKPOINT:
      return "breakpoint";
    case EXCEPTION_IN_PAGE_ERROR:
      return "in-page error";
    default:
      return "exception";
  }
}

std::string howItEnded(DWORD code) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(code));
  if ((code & 0xF0000000u) == 0xC0000000u)
    return "the check's process ended on exception " + std::string(hex) + " (" +
           exceptionName(code) + ")";
  return "the check's process exited with code " + std::to_string(code) + " before reporting";
}

// Handles closed when the run is over, whichever way it ends.
struct Handles {
  HANDLE read = nullptr, write = nullptr, job = nullptr, process = nullptr, thread = nullptr;
  ~Handles() {
    for (HANDLE h : {read, write, thread, process, job})
      if (h != nullptr) CloseHandle(h);
  }
};

CheckOutcome crashed(const std::string& why) { return {CheckStatus::kCrashed, why}; }

LONG WINAPI endOnException(EXCEPTION_POINTERS* exception) {
  TerminateProcess(GetCurrentProcess(), exception->ExceptionRecord->ExceptionCode);
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

void prepareCheckProcess() {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  SetUnhandledExceptionFilter(endOnException);
}

std::string thisProgram() {
  char path[MAX_PATH * 4];
  DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  return length > 0 && length < sizeof path ? std::string(path, length) : "modhost.exe";
}

CheckOutcome runCheckInChild(const ChildRequest& request) {
  Handles h;
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  if (!CreatePipe(&h.read, &h.write, &inheritable, 0))
    return crashed("cannot make a pipe for the check's process");
  SetHandleInformation(h.read, HANDLE_FLAG_INHERIT, 0);

  std::string self = thisProgram();
  std::string commandLine = quoted(self);
  for (std::size_t i = 0; i < request.args.size(); ++i) {
    std::string arg = request.args[i];
    if (i > 0 && request.args[i - 1] == "--report-fd")
      arg = std::to_string(reinterpret_cast<std::intptr_t>(h.write));
    commandLine += " " + quoted(arg);
  }

  // A crash ends the process with its exception code, without a dialog
  // or a debugger; the child inherits this error mode.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);

  h.job = CreateJobObjectA(nullptr, nullptr);
  if (h.job == nullptr) return crashed("cannot make a job object for the check's process");
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags =
      JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
  SetInformationJobObject(h.job, JobObjectExtendedLimitInformation, &limits, sizeof limits);

  // The child's standard output goes to standard error, so that whatever a
  // module prints cannot mix with the report.
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_ERROR_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(self.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED,
                      nullptr, nullptr, &startup, &process))
    return crashed("cannot start the check's process (error " + std::to_string(GetLastError()) +
                   ")");
  h.process = process.hProcess;
  h.thread = process.hThread;
  // In the job before it runs a single instruction, so that nothing it
  // starts escapes the job.
  AssignProcessToJobObject(h.job, h.process);
  ResumeThread(h.thread);
  CloseHandle(h.write);
  h.write = nullptr;

  std::string report;
  const ULONGLONG deadline = GetTickCount64() + ULONGLONG(request.timeoutSeconds) * 1000;
  bool timedOut = false;
  for (;;) {
    DWORD available = 0;
    if (!PeekNamedPipe(h.read, nullptr, 0, nullptr, &available, nullptr)) break;  // closed
    if (available > 0) {
      char buffer[4096];
      DWORD got = 0;
      if (!ReadFile(h.read, buffer, available < sizeof buffer ? available : sizeof buffer, &got,
                    nullptr) ||
          got == 0)
        break;
      report.append(buffer, got);
      continue;
    }
    if (GetTickCount64() >= deadline) {
      timedOut = true;
      break;
    }
    // Nothing to read: wait a little for the process to end or write more.
    if (WaitForSingleObject(h.process, 5) == WAIT_OBJECT_0) {
      // It has ended; whatever it wrote is still in the pipe.
      DWORD got = 0;
      char buffer[4096];
      while (PeekNamedPipe(h.read, nullptr, 0, nullptr, &available, nullptr) && available > 0 &&
             ReadFile(h.read, buffer, available < sizeof buffer ? available : sizeof buffer, &got,
                      nullptr) &&
             got > 0)
        report.append(buffer, got);
      break;
    }
  }
  if (!timedOut) {
    ULONGLONG now = GetTickCount64();
    DWORD wait = now >= deadline ? 0 : DWORD(deadline - now);
    timedOut = WaitForSingleObject(h.process, wait) != WAIT_OBJECT_0;
  }
  if (timedOut) {
    TerminateJobObject(h.job, 1);
    WaitForSingleObject(h.process, INFINITE);
    return crashed("the check's process gave no result within " +
                   std::to_string(request.timeoutSeconds) + " s and was stopped (a hang?)" +
                   lastActivity(report));
  }
  DWORD code = 0;
  GetExitCodeProcess(h.process, &code);
  CheckOutcome outcome;
  if (code == 0 && parseOutcome(report, outcome)) return outcome;
  return crashed(howItEnded(code) + lastActivity(report));
}

void reportProgress(int fd, const std::string& activity) { writeAll(fd, progressFrame(activity)); }

void reportToParent(int fd, const CheckOutcome& outcome) {
  writeAll(fd, outcomeFrame(outcome));
  CloseHandle(handleOf(fd));
}

}  // namespace modhost::validate
