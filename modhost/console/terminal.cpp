#include "console/terminal.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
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

void plainLineEndsWhenRedirected() {
#ifdef _WIN32
  // modhost writes UTF-8 (file names among it); a console shows it so, and
  // gets its own code page back at the end.
  static const UINT consoleCodePage = GetConsoleOutputCP();
  if (consoleCodePage != 0 && consoleCodePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8))
    std::atexit([] { SetConsoleOutputCP(consoleCodePage); });
  DWORD mode = 0;
  if (GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) == 0)
    _setmode(_fileno(stdout), _O_BINARY);
  if (GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) == 0)
    _setmode(_fileno(stderr), _O_BINARY);
#endif
}

}  // namespace modhost::cli
