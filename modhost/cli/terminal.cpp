#include "cli/terminal.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>

#include <cstdio>
#else
#include <unistd.h>
#endif

namespace modhost::cli {

bool standardInputIsTerminal() {
#ifdef _WIN32
  // _isatty is true for any character device, NUL among them; only a
  // console has a console mode.
  if (!_isatty(_fileno(stdin))) return false;
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
#else
  return isatty(STDIN_FILENO) == 1;
#endif
}

}  // namespace modhost::cli
