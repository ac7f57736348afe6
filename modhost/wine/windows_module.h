// Windows modules given to the native modhost: `list`, `run` and `validate`
// on a PE file run modhost.exe for the module's width under Wine, with the
// same arguments, and pass its exit code back.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/streams.h"

namespace modhost::cli {

// 32 or 64 when `path` is a PE image for i386 or x86-64; nothing when it is
// not a PE image (or cannot be read). Other machines give 0.
std::optional<int> windowsImageBits(const std::string& path);

// Refuses (CliError, exit code 3) the file that the argument `name` gives
// at `path` when modhost.exe under Wine cannot open it however it exists
// here: a path with a character that Windows allows in no file name
// (" * ? < > | : \ or a control character), named as such.
void checkPathForWindows(const std::string& name, const std::string& path);

// Runs `command` with `args` through modhost.exe under Wine (as a job,
// process/job.h) for a module of `bits`, within `timeLimitSeconds` (the
// command's own limit, 0 for none) and some for Wine itself; throws CliError (exit code 3) naming
// what to install when Wine or modhost.exe is missing. The program is found as $MODHOST_EXE or next
// to this program (also in its win32/ or win64/ folder), nowhere else.
int runUnderWine(int bits, const std::string& command, const std::vector<std::string>& args,
                 double timeLimitSeconds, Streams& io);

}  // namespace modhost::cli
