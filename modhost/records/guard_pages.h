// The platform's half of the guarded rooms (handed_out.h): pages mapped
// inaccessible, made accessible in part, and a handler that is told the
// address of every access fault before the process meets its usual end.
#pragma once

#include <cstddef>
#include <cstdint>

namespace modhost::guard_pages {

std::size_t pageBytes();
// `bytes` (whole pages) of inaccessible memory, or null.
void* mapInaccessible(std::size_t bytes);
bool allowAccess(void* start, std::size_t bytes);
void unmap(void* start, std::size_t bytes);

using FaultWatcher = void (*)(std::uintptr_t address);
// From the first call on, `watcher` is told the address of an access
// fault; the fault then goes where it went before (the process's end, or
// a sanitizer's report).
void watchFaults(FaultWatcher watcher);

// Standard error, written from a fault handler.
void writeError(const char* text, std::size_t length);
void writeError(const char* text);

}  // namespace modhost::guard_pages
