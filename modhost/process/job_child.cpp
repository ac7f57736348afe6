#include "process/job_child.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace modhost::process {

namespace {

std::unique_ptr<JobChild> theJob;

// Reads the token: all the parent wrote before it closed its end.
std::string readToken(long long handle) {
  std::string token;
  char buffer[128];
  for (;;) {
#ifdef _WIN32
    DWORD got = 0;
    if (!ReadFile(reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(handle)), buffer,
                  sizeof buffer, &got, nullptr) ||
        got == 0)
      break;
#else
    ssize_t got = read(int(handle), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
#endif
    token.append(buffer, std::size_t(got));
    if (token.size() > 1024) break;
  }
#ifdef _WIN32
  CloseHandle(reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(handle)));
#else
  close(int(handle));
#endif
  return token;
}

void* mapNote(long long handle, std::size_t bytes) {
#ifdef _WIN32
  HANDLE mapping = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(handle));
  void* memory = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, bytes);
  CloseHandle(mapping);
  return memory;
#else
  void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, int(handle), 0);
  close(int(handle));
  return memory == MAP_FAILED ? nullptr : memory;
#endif
}

}  // namespace

void JobChild::takeFromEnvironment() {
  const char* value = std::getenv("MODHOST_JOB");
  if (value == nullptr || theJob) return;
  // "REPORT,TOKEN,NOTE:BYTES" or "REPORT,TOKEN,-": descriptors (handles on Windows).
  char* at = nullptr;
  long long report = std::strtoll(value, &at, 10);
  long long token = *at == ',' ? std::strtoll(at + 1, &at, 10) : -1;
  long long note = -1;
  unsigned long long noteBytes = 0;
  if (*at == ',' && at[1] != '-') {
    note = std::strtoll(at + 1, &at, 10);
    if (*at == ':') noteBytes = std::strtoull(at + 1, &at, 10);
  }
#ifdef _WIN32
  _putenv("MODHOST_JOB=");
  SetEnvironmentVariableA("MODHOST_JOB", nullptr);
#else
  unsetenv("MODHOST_JOB");
#endif
  if (report < 0 || token < 0) return;
  auto job = std::make_unique<JobChild>();
  job->reportHandle_ = report;
  job->token_ = readToken(token);
  if (note >= 0 && noteBytes > 0 && noteBytes <= (1u << 20)) {
    job->note_ = mapNote(note, std::size_t(noteBytes));
    if (job->note_ != nullptr) job->noteBytes_ = std::size_t(noteBytes);
  }
  theJob = std::move(job);
}

JobChild* JobChild::current() { return theJob.get(); }

void JobChild::sendFramed(const std::string& bytes) {
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
#ifdef _WIN32
    DWORD wrote = 0;
    if (!WriteFile(reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(reportHandle_)), data,
                   DWORD(left), &wrote, nullptr) ||
        wrote == 0)
      break;
#else
    ssize_t wrote = write(int(reportHandle_), data, left);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) break;
#endif
    data += wrote;
    left -= std::size_t(wrote);
  }
}

}  // namespace modhost::process
