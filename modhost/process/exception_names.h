// The names of the Windows exceptions a module's fault raises, for the
// reports of a process that ended on one. Compiled on every platform, so
// that the names can be checked anywhere.
#pragma once

#include <cstdint>
#include <string>

namespace modhost::process {

// "0xC0000005 (access violation)".
std::string windowsExceptionName(std::uint32_t code);

}  // namespace modhost::process
