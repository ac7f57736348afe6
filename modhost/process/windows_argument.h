// One argument of a Windows command line, as the C run-time reads it back
// into argv: for CreateProcess, and for the lines a user pastes into cmd.exe.
// Compiled on every platform, so that the quoting can be checked anywhere.
#pragma once

#include <string>

namespace modhost::process {

// In double quotes (backslashes before a quote doubled) when the argument is
// empty or holds a blank or a quote; with `forCmd`, also when it holds any
// character that cmd.exe treats specially (& | < > ^ ( ) , ; = ! % ...).
std::string windowsArgument(const std::string& arg, bool forCmd = false);

}  // namespace modhost::process
