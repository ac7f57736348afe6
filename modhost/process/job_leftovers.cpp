#include "process/job_leftovers.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>
#include <initializer_list>

namespace modhost::process::detail {

namespace {

// A path of /proc, made without the allocator.
struct ProcPath {
  char text[64];
  ProcPath(const char* first, long number, const char* rest) {
    std::size_t at = 0;
    auto put = [&](const char* part) {
      while (*part != 0 && at + 1 < sizeof text) text[at++] = *part++;
    };
    put(first);
    char digits[24];
    int count = 0;
    do {
      digits[count++] = char('0' + number % 10);
      number /= 10;
    } while (number > 0 && count < 23);
    while (count > 0 && at + 1 < sizeof text) text[at++] = digits[--count];
    put(rest);
    text[at] = 0;
  }
};

// Reads up to `size` - 1 bytes of a file into `buffer`, ended with a 0.
long readSmallFile(const char* path, char* buffer, std::size_t size) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  std::size_t got = 0;
  while (got + 1 < size) {
    const ssize_t n = read(fd, buffer + got, size - 1 - got);
    if (n <= 0) break;
    got += std::size_t(n);
  }
  close(fd);
  buffer[got] = 0;
  return long(got);
}

// Calls `each` with every number-named entry of the folder `path`.
template <typename Each>
bool forEachNumberedEntry(const char* path, Each each) {
  const int fd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  alignas(8) char buffer[4096];
  for (;;) {
    const long got = syscall(SYS_getdents64, fd, buffer, sizeof buffer);
    if (got <= 0) break;
    for (long at = 0; at < got;) {
      struct Entry {
        unsigned long long inode;
        long long offset;
        unsigned short length;
        unsigned char type;
        char name[1];
      };
      const auto* entry = reinterpret_cast<const Entry*>(buffer + at);
      long number = 0;
      bool numeric = entry->name[0] != 0;
      for (const char* c = entry->name; *c != 0 && numeric; ++c) {
        numeric = *c >= '0' && *c <= '9';
        number = number * 10 + (*c - '0');
      }
      if (numeric) each(number);
      at += entry->length;
    }
  }
  close(fd);
  return true;
}

// The text after the name in /proc/PID/stat: " S 1234 ...".
const char* afterName(char* stat, long length) {
  for (long at = length - 1; at >= 0; --at)
    if (stat[at] == ')') return stat + at + 1;
  return nullptr;
}

long parseNumber(const char*& at) {
  while (*at == ' ') ++at;
  long value = 0;
  while (*at >= '0' && *at <= '9') value = value * 10 + (*at++ - '0');
  return value;
}

}  // namespace

void listChildren(Children& into) {
  into.count = 0;
  bool listed = false;
  forEachNumberedEntry("/proc/self/task", [&](long task) {
    char text[8192];
    if (readSmallFile(ProcPath("/proc/self/task/", task, "/children").text, text, sizeof text) < 0)
      return;
    listed = true;
    for (const char* at = text; *at != 0;) {
      const long pid = parseNumber(at);
      if (pid > 0 && into.count < Children::kMost) into.pid[into.count++] = pid_t(pid);
      if (*at != 0 && (*at < '0' || *at > '9') && *at != ' ') ++at;
    }
  });
  if (listed) return;
  const pid_t self = getpid();
  forEachNumberedEntry("/proc", [&](long pid) {
    char stat[1024];
    const long length = readSmallFile(ProcPath("/proc/", pid, "/stat").text, stat, sizeof stat);
    const char* at = length > 0 ? afterName(stat, length) : nullptr;
    if (at == nullptr || at[0] != ' ' || at[1] == 0) return;
    at += 2;  // the state
    if (parseNumber(at) == self && into.count < Children::kMost)
      into.pid[into.count++] = pid_t(pid);
  });
}

bool isWineServer(pid_t pid) {
  char name[32];
  return readSmallFile(ProcPath("/proc/", pid, "/comm").text, name, sizeof name) > 0 &&
         std::strcmp(name, "wineserver\n") == 0;
}

bool isOwnWindowsProgram(pid_t pid) {
  char name[32];
  return readSmallFile(ProcPath("/proc/", pid, "/comm").text, name, sizeof name) > 0 &&
         std::strcmp(name, "modhost.exe\n") == 0;
}

bool isEnding(pid_t pid) {
  char stat[1024];
  const long length = readSmallFile(ProcPath("/proc/", pid, "/stat").text, stat, sizeof stat);
  const char* at = length > 0 ? afterName(stat, length) : nullptr;
  if (at != nullptr && at[0] == ' ' && (at[1] == 'Z' || at[1] == 'X')) return true;
  // "SigPnd:" and "ShdPnd:", the pending signals in hex: SIGKILL is bit 8.
  char status[4096];
  if (readSmallFile(ProcPath("/proc/", pid, "/status").text, status, sizeof status) <= 0)
    return false;
  for (const char* name : {"\nSigPnd:\t", "\nShdPnd:\t"}) {
    const char* found = std::strstr(status, name);
    if (found == nullptr) continue;
    found += std::strlen(name);
    const char* end = found;
    while ((*end >= '0' && *end <= '9') || (*end >= 'a' && *end <= 'f')) ++end;
    // The last hex digit but two holds bits 8 to 11.
    if (end - found >= 3) {
      const char digit = end[-3];
      const int value = digit <= '9' ? digit - '0' : digit - 'a' + 10;
      if ((value & 1) != 0) return true;
    }
  }
  return false;
}

}  // namespace modhost::process::detail
