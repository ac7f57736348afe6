// The Windows twin of check_process_posix.cpp: the check's process is this
// program again (CreateProcess), in a job object that ends it and whatever
// it started when the time is up or the run is over, and that holds its
// memory limit. The report channel and the token are anonymous pipes; the
// child finds them by the handle numbers that replace the values of
// --report-fd and --token-fd. Its standard output and error go to a third
// pipe. A crash ends the process with its exception code, reported as the
// "signal" of a POSIX child.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <mutex>

#include "output/utf8_path.h"
#include "validate/check_process.h"

namespace modhost::validate {

namespace {

constexpr std::size_t kOutputKept = 64 * 1024;

HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(fd)); }

// One argument as the C runtime reads it back.
std::string quoted(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) return arg;
  std::string result = "\"";
  std::size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    result.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    result += c;
  }
  result.append(backslashes * 2, '\\');
  return result + "\"";
}

// Reads what is in the pipe now, without waiting.
void drain(HANDLE pipe, std::string& into, std::size_t keep) {
  char buffer[4096];
  DWORD available = 0, got = 0;
  while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) && available > 0 &&
         ReadFile(pipe, buffer, available < sizeof buffer ? available : DWORD(sizeof buffer), &got,
                  nullptr) &&
         got > 0) {
    into.append(buffer, got);
    if (keep > 0 && into.size() > 2 * keep) into.erase(0, into.size() - keep);
  }
}

struct Handles {
  HANDLE reportRead = nullptr, reportWrite = nullptr, tokenRead = nullptr, tokenWrite = nullptr,
         outputRead = nullptr, outputWrite = nullptr, job = nullptr, process = nullptr,
         thread = nullptr;
  ~Handles() {
    for (HANDLE h : {reportRead, reportWrite, tokenRead, tokenWrite, outputRead, outputWrite,
                     thread, process, job})
      if (h != nullptr) CloseHandle(h);
  }
};

bool inheritablePipe(HANDLE& read, HANDLE& write, bool childReads) {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  if (!CreatePipe(&read, &write, &inheritable, 0)) return false;
  SetHandleInformation(childReads ? write : read, HANDLE_FLAG_INHERIT, 0);
  return true;
}

double now() { return double(GetTickCount64()) / 1000.0; }

// Checks run on several threads: one process is made at a time, so that no
// child inherits the pipe ends meant for another (which would keep those
// pipes open), and Wine's CreateProcess, which now and then fails with
// ERROR_INTERNAL_ERROR when called from several threads at once, gets a
// few tries.
std::mutex creating;
constexpr int kCreateTries = 5;

LONG WINAPI endOnException(EXCEPTION_POINTERS* exception) {
  TerminateProcess(GetCurrentProcess(), exception->ExceptionRecord->ExceptionCode);
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

ProcessEnd runCheckProcess(const ProcessRequest& request) {
  ProcessEnd end;
  end.seconds = now();
  Handles h;
  std::unique_lock<std::mutex> oneAtATime(creating);
  if (!inheritablePipe(h.reportRead, h.reportWrite, false) ||
      !inheritablePipe(h.tokenRead, h.tokenWrite, true) ||
      !inheritablePipe(h.outputRead, h.outputWrite, false)) {
    end.seconds = 0;
    end.error = "cannot make the pipes for the check's process";
    return end;
  }
  const std::string self = thisProgramPath();
  // (quoted) in parentheses: not std::quoted, which <filesystem> brings.
  std::string commandLine = (quoted)(self);
  for (std::size_t i = 0; i < request.args.size(); ++i) {
    std::string arg = request.args[i];
    if (i > 0 && request.args[i - 1] == "--report-fd")
      arg = std::to_string(reinterpret_cast<std::intptr_t>(h.reportWrite));
    if (i > 0 && request.args[i - 1] == "--token-fd")
      arg = std::to_string(reinterpret_cast<std::intptr_t>(h.tokenRead));
    commandLine += " " + (quoted)(arg);
  }

  h.job = CreateJobObjectA(nullptr, nullptr);
  if (h.job == nullptr) {
    end.seconds = 0;
    end.error = "cannot make a job object for the check's process";
    return end;
  }
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags =
      JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
  if (request.memoryMb > 0) {
    limits.BasicLimitInformation.LimitFlags |= JOB_OBJECT_LIMIT_PROCESS_MEMORY;
    limits.ProcessMemoryLimit = SIZE_T(request.memoryMb) << 20;
  }
  SetInformationJobObject(h.job, JobObjectExtendedLimitInformation, &limits, sizeof limits);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = h.outputWrite;
  startup.hStdError = h.outputWrite;
  PROCESS_INFORMATION process{};
  bool started = false;
  DWORD error = 0;
  for (int attempt = 0; attempt < kCreateTries && !started; ++attempt) {
    if (attempt > 0) Sleep(50);
    // Wide, so that no letter of a path is lost to the ANSI code page.
    std::wstring wideSelf = wideFromUtf8(self), wideLine = wideFromUtf8(commandLine);
    started = CreateProcessW(wideSelf.c_str(), wideLine.data(), nullptr, nullptr, TRUE,
                             CREATE_SUSPENDED, nullptr, nullptr, &startup, &process) != 0;
    if (!started) error = GetLastError();
  }
  if (!started) {
    end.seconds = 0;
    end.error = "cannot start the check's process (error " + std::to_string(error) + ")";
    return end;
  }
  h.process = process.hProcess;
  h.thread = process.hThread;
  // In the job before it runs, so that nothing it starts escapes the job.
  AssignProcessToJobObject(h.job, h.process);
  ResumeThread(h.thread);
  for (HANDLE* mine : {&h.reportWrite, &h.tokenRead, &h.outputWrite}) {
    CloseHandle(*mine);
    *mine = nullptr;
  }
  oneAtATime.unlock();
  writeToParent(static_cast<int>(reinterpret_cast<std::intptr_t>(h.tokenWrite)), request.token);
  CloseHandle(h.tokenWrite);
  h.tokenWrite = nullptr;

  const double deadline = end.seconds + request.timeoutSeconds;
  for (;;) {
    // Short waits: the process's end is seen on the process, not on the pipes.
    if (WaitForSingleObject(h.process, 20) == WAIT_OBJECT_0) break;
    if (now() >= deadline) {
      TerminateJobObject(h.job, 1);
      WaitForSingleObject(h.process, INFINITE);
      end.how = ProcessEnd::How::kTimedOut;
      break;
    }
    drain(h.reportRead, end.report, 0);
    drain(h.outputRead, end.output, kOutputKept);
  }
  drain(h.reportRead, end.report, 0);
  drain(h.outputRead, end.output, kOutputKept);
  TerminateJobObject(h.job, 1);  // whatever it started, if any is left
  if (end.output.size() > kOutputKept) end.output.erase(0, end.output.size() - kOutputKept);
  end.seconds = now() - end.seconds;
  if (end.how == ProcessEnd::How::kTimedOut) return end;
  DWORD code = 0;
  GetExitCodeProcess(h.process, &code);
  if ((code & 0xF0000000u) == 0xC0000000u) {
    end.how = ProcessEnd::How::kSignalled;
    end.code = static_cast<int>(code);
  } else {
    end.how = ProcessEnd::How::kExited;
    end.code = static_cast<int>(code);
  }
  return end;
}

std::string readTokenFromParent(int fd) {
  std::string token;
  char buffer[128];
  DWORD got = 0;
  while (ReadFile(handleOf(fd), buffer, sizeof buffer, &got, nullptr) && got > 0) {
    token.append(buffer, got);
    if (token.size() > 1024) break;
  }
  CloseHandle(handleOf(fd));
  return token;
}

void writeToParent(int fd, const std::string& bytes) {
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    DWORD wrote = 0;
    if (!WriteFile(handleOf(fd), data, DWORD(left), &wrote, nullptr) || wrote == 0) break;
    data += wrote;
    left -= wrote;
  }
}

void closeChannel(int fd) { CloseHandle(handleOf(fd)); }

bool outputIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

std::string signalName(int code) {
  const auto exception = static_cast<DWORD>(code);
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(exception));
  const char* what = exception == EXCEPTION_ACCESS_VIOLATION      ? "access violation"
                     : exception == EXCEPTION_STACK_OVERFLOW      ? "stack overflow"
                     : exception == EXCEPTION_INT_DIVIDE_BY_ZERO  ? "integer division by zero"
                     : exception == EXCEPTION_ILLEGAL_INSTRUCTION ? "illegal instruction"
                     : exception == STATUS_NO_MEMORY              ? "out of memory"
                                                                  : "exception";
  return std::string("Windows exception ") + hex + ", " + what;
}

std::string thisProgramPath() {
  wchar_t path[MAX_PATH * 4];
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
  return length > 0 && length < MAX_PATH * 4 ? utf8FromPath(std::wstring(path, length))
                                             : "modhost.exe";
}

void prepareCheckProcess() {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  SetUnhandledExceptionFilter(endOnException);
}

}  // namespace modhost::validate
