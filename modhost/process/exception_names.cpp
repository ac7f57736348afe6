#include "process/exception_names.h"

#include <cstdio>

namespace modhost::process {

std::string windowsExceptionName(std::uint32_t code) {
  struct Name {
    std::uint32_t code;
    const char* name;
  };
  // The exceptions a module's fault raises, as <winnt.h> and <ntstatus.h>
  // name them.
  static constexpr Name kNames[] = {
      {0xC0000005, "access violation"},
      {0xC0000006, "in-page error"},
      {0xC000001D, "illegal instruction"},
      {0xC0000025, "non-continuable exception"},
      {0xC000008C, "array bounds exceeded"},
      {0xC000008E, "floating-point division by zero"},
      {0xC0000094, "integer division by zero"},
      {0xC0000095, "integer overflow"},
      {0xC0000096, "privileged instruction"},
      {0xC00000FD, "stack overflow"},
      {0xC0000017, "out of memory"},
      {0xC0000374, "heap corruption"},
      {0xC0000409, "abort(), a fast fail or a stack buffer overrun"},
      {0xC0000417, "invalid parameter to the C run-time"},
      {0x80000002, "datatype misalignment"},
      {0x80000003, "breakpoint"},
      {0x40000015, "fatal application exit (abort)"},
      {0xE06D7363, "uncaught C++ exception (Visual C++)"},
      {0x20474343, "uncaught C++ exception (GCC)"},
  };
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(code));
  for (const Name& name : kNames)
    if (name.code == code) return std::string(hex) + " (" + name.name + ")";
  return std::string(hex) + " (an exception Windows has no common name for)";
}

}  // namespace modhost::process
