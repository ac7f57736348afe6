// The words of a command line that a user pastes into a shell (the
// "reproduce:" lines), quoted for the shell of the platform the command
// runs on.
#pragma once

#include <string>

namespace modhost::validate {

// For a POSIX shell (sh, bash): in single quotes unless the word is plain.
std::string posixShellWord(const std::string& word);

// For cmd.exe, the Windows command prompt: in double quotes, as the C
// run-time reads arguments back (backslashes before a quote doubled), when
// the word holds a blank, a quote or any character cmd.exe treats
// specially (& | < > ^ ( ) , ; = ! %). A %NAME% of a defined variable is
// still expanded by cmd.exe; Windows file names seldom hold one.
std::string cmdWord(const std::string& word);

// The one of the two for this program's reports: cmd.exe on Windows, unless
// a POSIX program runs this one for its user ($MODHOST_PROGRAM, the Linux
// modhost running modhost.exe under Wine), whose user has a POSIX shell.
std::string commandWord(const std::string& word);

}  // namespace modhost::validate
