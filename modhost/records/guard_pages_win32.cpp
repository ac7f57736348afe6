#include <windows.h>

#include <atomic>
#include <cstring>

#include "records/guard_pages.h"

namespace modhost::guard_pages {

namespace {

std::atomic<FaultWatcher> watching{nullptr};

// Tells the watcher and lets the exception go on to its usual end.
LONG CALLBACK onException(EXCEPTION_POINTERS* exception) {
  const EXCEPTION_RECORD* record = exception->ExceptionRecord;
  FaultWatcher watcher = watching.load();
  if (watcher != nullptr && record->ExceptionCode == EXCEPTION_ACCESS_VIOLATION &&
      record->NumberParameters >= 2)
    watcher(static_cast<std::uintptr_t>(record->ExceptionInformation[1]));
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

std::size_t pageBytes() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwPageSize;
}

void* mapInaccessible(std::size_t bytes) {
  return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_NOACCESS);
}

bool allowAccess(void* start, std::size_t bytes) {
  DWORD before = 0;
  return VirtualProtect(start, bytes, PAGE_READWRITE, &before) != 0;
}

void unmap(void* start, std::size_t) { VirtualFree(start, 0, MEM_RELEASE); }

void watchFaults(FaultWatcher watcher) {
  if (watching.exchange(watcher) == nullptr) AddVectoredExceptionHandler(1, onException);
}

void writeError(const char* text, std::size_t length) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, DWORD(length), &written, nullptr);
}

void writeError(const char* text) { writeError(text, std::strlen(text)); }

}  // namespace modhost::guard_pages
