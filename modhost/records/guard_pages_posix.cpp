#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "records/guard_pages.h"

namespace modhost::guard_pages {

namespace {

std::atomic<FaultWatcher> watching{nullptr};
struct sigaction previousSegv, previousBus;

// Tells the watcher, puts back the handler there was and returns: the
// access runs again and meets it. A signal sent, not raised by an access,
// is raised again for it.
void onFault(int signal, siginfo_t* info, void*) {
  FaultWatcher watcher = watching.load();
  if (watcher != nullptr && info != nullptr && info->si_code > 0)
    watcher(reinterpret_cast<std::uintptr_t>(info->si_addr));
  sigaction(signal, signal == SIGSEGV ? &previousSegv : &previousBus, nullptr);
  if (info == nullptr || info->si_code <= 0) raise(signal);
}

}  // namespace

std::size_t pageBytes() {
  static const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
  return page;
}

void* mapInaccessible(std::size_t bytes) {
  void* start = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return start == MAP_FAILED ? nullptr : start;
}

bool allowAccess(void* start, std::size_t bytes) {
  return mprotect(start, bytes, PROT_READ | PROT_WRITE) == 0;
}

void unmap(void* start, std::size_t bytes) { munmap(start, bytes); }

void watchFaults(FaultWatcher watcher) {
  if (watching.exchange(watcher) != nullptr) return;
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_sigaction = onFault;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  sigaction(SIGSEGV, &action, &previousSegv);
  sigaction(SIGBUS, &action, &previousBus);
}

void writeError(const char* text, std::size_t length) {
  while (length > 0) {
    ssize_t written = write(STDERR_FILENO, text, length);
    if (written <= 0) return;
    text += written;
    length -= std::size_t(written);
  }
}

void writeError(const char* text) { writeError(text, std::strlen(text)); }

}  // namespace modhost::guard_pages
