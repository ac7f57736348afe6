// The Windows side of runJob: CreateProcess, in a job object that ends the
// process and whatever it started when the job is over, when its time is up
// or when modhost itself goes (kill-on-close), and that holds its memory
// limit. The channel and the token are anonymous pipes and the note a
// mapping; the child finds their handles through MODHOST_JOB. Handles are
// made inheritable one job at a time, so that no child inherits another's.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <mutex>
#include <string>
#include <vector>

#include "output/utf8_path.h"
#include "process/exception_names.h"
#include "process/job.h"
#include "process/windows_argument.h"

namespace modhost::process {

namespace {

constexpr std::size_t kOutputKept = 64 * 1024;

std::string handleText(HANDLE handle) {
  return std::to_string(reinterpret_cast<std::intptr_t>(handle));
}

// Reads what is in the pipe now, without waiting, up to `limit` bytes in all
// (a writer that never stops must not hold the caller here).
void drain(HANDLE pipe, std::string& into, std::size_t keep, std::size_t limit = SIZE_MAX) {
  char buffer[65536];
  DWORD available = 0, got = 0;
  for (int reads = 0; reads < 64 && into.size() <= limit; ++reads) {
    if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) || available == 0) return;
    if (!ReadFile(pipe, buffer, available < sizeof buffer ? available : DWORD(sizeof buffer), &got,
                  nullptr) ||
        got == 0)
      return;
    into.append(buffer, got);
    if (keep > 0 && into.size() > 2 * keep) into.erase(0, into.size() - keep);
  }
}

struct Handles {
  HANDLE reportRead = nullptr, reportWrite = nullptr, tokenRead = nullptr, tokenWrite = nullptr,
         outputRead = nullptr, outputWrite = nullptr, note = nullptr, input = nullptr,
         job = nullptr, process = nullptr, thread = nullptr;
  void* noteView = nullptr;
  ~Handles() {
    if (noteView != nullptr) UnmapViewOfFile(noteView);
    for (HANDLE h : {reportRead, reportWrite, tokenRead, tokenWrite, outputRead, outputWrite, note,
                     input, thread, process, job})
      if (h != nullptr) CloseHandle(h);
  }
  void close(HANDLE& h) {
    if (h != nullptr) CloseHandle(h);
    h = nullptr;
  }
};

bool inheritablePipe(HANDLE& read, HANDLE& write, bool childReads) {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  if (!CreatePipe(&read, &write, &inheritable, 0)) return false;
  SetHandleInformation(childReads ? write : read, HANDLE_FLAG_INHERIT, 0);
  return true;
}

double now() { return double(GetTickCount64()) / 1000.0; }

// Wine's CreateProcess now and then fails with ERROR_INTERNAL_ERROR when
// called from several threads at once: one process is made at a time, with
// a few tries.
std::mutex creating;
constexpr int kCreateTries = 5;

LONG WINAPI endOnException(EXCEPTION_POINTERS* exception) {
  TerminateProcess(GetCurrentProcess(), exception->ExceptionRecord->ExceptionCode);
  return EXCEPTION_EXECUTE_HANDLER;
}

// msvcrt's abort() ends the process with exit code 3, which would read as an
// exit; this ends it with the code that the newer runtime's abort() gives.
constexpr DWORD kAbortCode = 0xC0000409;
void endOnAbort(int) { TerminateProcess(GetCurrentProcess(), kAbortCode); }

// The environment block of the child: this one's, changed as asked. Wide,
// so that no letter of a value is lost to the ANSI code page.
std::wstring environmentBlock(const JobRequest& request, const std::string& job) {
  auto nameOf = [](const std::wstring& entry) {
    std::wstring name = entry.substr(0, entry.find(L'=', 1));
    for (wchar_t& c : name) c = wchar_t(std::towupper(c));
    return name;
  };
  std::vector<std::wstring> changes;
  for (const std::string& change : request.environment) changes.push_back(wideFromUtf8(change));
  if (!job.empty()) changes.push_back(wideFromUtf8("MODHOST_JOB=" + job));
  std::wstring block;
  if (wchar_t* strings = GetEnvironmentStringsW()) {
    for (const wchar_t* entry = strings; *entry != 0; entry += std::wcslen(entry) + 1) {
      bool replaced = nameOf(entry) == L"MODHOST_JOB";
      for (const std::wstring& change : changes)
        replaced = replaced || nameOf(change) == nameOf(entry);
      if (!replaced) block.append(entry).push_back(L'\0');
    }
    FreeEnvironmentStringsW(strings);
  }
  for (const std::wstring& change : changes)
    if (change.find(L'=', 1) != std::wstring::npos) block.append(change).push_back(L'\0');
  block.push_back(L'\0');
  return block;
}

}  // namespace

JobEnd runJob(const JobRequest& request) {
  JobEnd end;
  Handles h;
  const std::string program = request.program.empty() ? thisProgramPath() : request.program;
  std::string commandLine = windowsArgument(program);
  for (const std::string& arg : request.args) commandLine += " " + windowsArgument(arg);

  h.job = CreateJobObjectA(nullptr, nullptr);
  if (h.job == nullptr) {
    end.error = "cannot make a job object (error " + std::to_string(GetLastError()) + ")";
    return end;
  }
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags =
      JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
  if (request.memoryMb > 0) {
    limits.BasicLimitInformation.LimitFlags |= JOB_OBJECT_LIMIT_PROCESS_MEMORY;
    // A limit past what a 32-bit process can address is no limit, not a wrap.
    limits.ProcessMemoryLimit = request.memoryMb >= (std::uint64_t(SIZE_MAX) >> 20)
                                    ? SIZE_MAX
                                    : SIZE_T(request.memoryMb) << 20;
  }
  SetInformationJobObject(h.job, JobObjectExtendedLimitInformation, &limits, sizeof limits);

  std::unique_lock<std::mutex> oneAtATime(creating);
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  std::string job;
  if (request.channel) {
    if (!inheritablePipe(h.reportRead, h.reportWrite, false) ||
        !inheritablePipe(h.tokenRead, h.tokenWrite, true)) {
      end.error = "cannot make the pipes of the job";
      return end;
    }
    job = handleText(h.reportWrite) + "," + handleText(h.tokenRead) + ",";
    if (request.noteBytes > 0) {
      h.note = CreateFileMappingA(INVALID_HANDLE_VALUE, &inheritable, PAGE_READWRITE, 0,
                                  DWORD(request.noteBytes), nullptr);
      if (h.note != nullptr) h.noteView = MapViewOfFile(h.note, FILE_MAP_WRITE, 0, 0, 0);
      if (h.noteView == nullptr) {
        end.error = "cannot make the shared note of the job";
        return end;
      }
      job += handleText(h.note) + ":" + std::to_string(request.noteBytes);
    } else {
      job += "-";
    }
  }
  if (request.captureOutput && !inheritablePipe(h.outputRead, h.outputWrite, false)) {
    end.error = "cannot make the output pipe of the job";
    return end;
  }
  if (!request.inheritInput)
    h.input = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                          OPEN_EXISTING, 0, nullptr);
  std::wstring environment = environmentBlock(request, job);
  const std::wstring wideProgram = wideFromUtf8(program);
  std::wstring wideLine = wideFromUtf8(commandLine);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = request.inheritInput ? GetStdHandle(STD_INPUT_HANDLE) : h.input;
  startup.hStdOutput = request.captureOutput ? h.outputWrite : GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = request.captureOutput ? h.outputWrite : GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  bool started = false;
  DWORD error = 0;
  for (int attempt = 0; attempt < kCreateTries && !started; ++attempt) {
    if (attempt > 0) Sleep(50);
    started = CreateProcessW(wideProgram.c_str(), wideLine.data(), nullptr, nullptr, TRUE,
                             CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT, environment.data(),
                             nullptr, &startup, &process) != 0;
    if (!started) error = GetLastError();
  }
  if (!started) {
    end.error = "cannot start " + program + " (error " + std::to_string(error) + ")";
    return end;
  }
  end.seconds = now();
  h.process = process.hProcess;
  h.thread = process.hThread;
  // In the job before it runs, so that nothing it starts escapes the job.
  AssignProcessToJobObject(h.job, h.process);
  ResumeThread(h.thread);
  h.close(h.reportWrite);
  h.close(h.tokenRead);
  h.close(h.outputWrite);
  h.close(h.input);
  if (h.note != nullptr) h.close(h.note);
  oneAtATime.unlock();
  if (request.channel) {
    DWORD wrote = 0;
    WriteFile(h.tokenWrite, request.token.data(), DWORD(request.token.size()), &wrote, nullptr);
    h.close(h.tokenWrite);
  }

  end.how = JobEnd::How::kExited;
  const bool stageLimited = request.stageSeconds > 0 && request.inStage && h.reportRead != nullptr;
  double stageEntered = -1;  // when the child was first seen in the stage; -1: it is not
  for (;;) {
    if (WaitForSingleObject(h.process, 20) == WAIT_OBJECT_0) break;
    if (request.timeoutSeconds > 0 && now() >= end.seconds + request.timeoutSeconds) {
      end.how = JobEnd::How::kTimedOut;
      break;
    }
    if (stageEntered >= 0 && now() >= stageEntered + request.stageSeconds) {
      end.how = JobEnd::How::kStageTimedOut;
      break;
    }
    if (h.reportRead != nullptr) drain(h.reportRead, end.channel, 0, request.channelLimit);
    if (h.outputRead != nullptr) drain(h.outputRead, end.output, kOutputKept);
    if (request.channel && channelFull(request, end.channel, false)) {
      end.how = JobEnd::How::kChannelFull;
      break;
    }
    // Asked once what came is read (and, with an onChannel, taken).
    if (stageLimited) {
      if (!request.inStage(end.channel))
        stageEntered = -1;
      else if (stageEntered < 0)
        stageEntered = now();
    }
  }
  if (end.how != JobEnd::How::kExited) {
    TerminateJobObject(h.job, 1);
    WaitForSingleObject(h.process, INFINITE);
  }
  if (h.reportRead != nullptr) drain(h.reportRead, end.channel, 0, request.channelLimit);
  if (h.outputRead != nullptr) drain(h.outputRead, end.output, kOutputKept);
  if (request.channel && channelFull(request, end.channel, true) && end.how == JobEnd::How::kExited)
    end.how = JobEnd::How::kChannelFull;
  TerminateJobObject(h.job, 1);  // whatever it started, if any is left
  if (end.output.size() > kOutputKept) end.output.erase(0, end.output.size() - kOutputKept);
  if (end.channel.size() > request.channelLimit) end.channel.resize(request.channelLimit);
  if (h.noteView != nullptr)
    end.note.assign(static_cast<const char*>(h.noteView), request.noteBytes);
  end.seconds = now() - end.seconds;
  if (end.how != JobEnd::How::kExited) return end;
  DWORD code = 0;
  GetExitCodeProcess(h.process, &code);
  end.code = static_cast<int>(code);
  if ((code & 0xF0000000u) == 0xC0000000u) end.how = JobEnd::How::kSignalled;
  return end;
}

void endAllJobs() {}  // the job objects end them as modhost goes

std::string namespaceRefusal() { return ""; }

std::string signalName(int code) {
  return "Windows exception " + windowsExceptionName(static_cast<std::uint32_t>(code));
}

std::string thisProgramPath() {
  wchar_t path[MAX_PATH * 4];
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
  return length > 0 && length < MAX_PATH * 4 ? utf8FromPath(std::wstring(path, length))
                                             : "modhost.exe";
}

bool outputIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

void prepareProcess() {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  SetUnhandledExceptionFilter(endOnException);
  std::signal(SIGABRT, endOnAbort);
}

void restartWithPreload(const std::string&, const std::string&) {}

}  // namespace modhost::process
