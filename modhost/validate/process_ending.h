// How a process ended on a signal (POSIX) or an exception (Windows), in the
// words of its platform, for the reports of a crashed check or activation.
#pragma once

#include <cstdint>
#include <string>

namespace modhost::validate {

// "0xC0000005 (access violation)": a Windows exception code and its name
// (on every platform, so that the names can be checked anywhere).
std::string windowsExceptionName(std::uint32_t code);

// What ended a process that did not exit, after "the process ...": "was
// killed by signal 11 (Segmentation fault)" on POSIX, "ended on Windows
// exception 0xC0000005 (access violation)" on Windows, where `code` is the
// exception code that became its exit code.
std::string killedBy(int code);

}  // namespace modhost::validate
