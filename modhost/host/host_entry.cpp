#include "host/host_entry.h"

#include <exception>
#include <new>
#include <string>

namespace modhost {

namespace entry_detail {

void strayCall(const EntryPoint& point, const void* handle) noexcept {
  std::uint64_t activation = 0, number = 0;
  if (!RecordToken::read(handle, point.handleKind, activation, number)) activation = 0;
  try {
    outsideActivation(point.op, point.record, activation);
  } catch (...) {
    // Not even the fault could be kept; the call is refused all the same.
  }
}

namespace {

std::string whatFailed() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return "out of memory";
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "an exception";
  }
}

}  // namespace

void hostFailed(HostState& host, const EntryPoint& point) noexcept {
  try {
    host.fault(point.op, point.record,
               std::string(point.op) + " could not be served: the host failed (" + whatFailed() +
                   "); the call was refused");
  } catch (...) {
    // No room for the message: the fault is counted without it.
    ++host.facts.faults;
  }
}

}  // namespace entry_detail

}  // namespace modhost
