#include "cli/windows_module.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "cli/cli_error.h"

extern char** environ;

namespace modhost::cli {

namespace {

namespace fs = std::filesystem;

std::uint32_t littleEndian(const unsigned char* bytes, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

// The program's file and the folder it lives in.
fs::path thisProgram() {
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path("modhost") : self;
}

// The first file of `candidates` that is a Windows program of `bits`.
std::optional<fs::path> firstProgram(const std::vector<fs::path>& candidates, int bits) {
  for (const fs::path& candidate : candidates)
    if (windowsImageBits(candidate.string()) == bits) return candidate;
  return std::nullopt;
}

std::optional<fs::path> findOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/bin:/bin";
  for (std::size_t start = 0; start <= folders.size();) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    fs::path candidate = fs::path(folders.substr(start, end - start)) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return std::nullopt;
}

std::string widthName(int bits) { return std::to_string(bits) + "-bit"; }

fs::path findWindowsHost(int bits) {
  const std::string folder = bits == 64 ? "win64" : "win32";
  if (const char* given = std::getenv("MODHOST_EXE"); given != nullptr && *given != 0) {
    std::optional<int> found = windowsImageBits(given);
    if (found == bits) return given;
    throw loadError(
        std::string("MODHOST_EXE is ") + given + ", which is " +
        (found ? "not a " + widthName(bits) + " Windows program" : "no Windows program") +
        "; the module needs the " + widthName(bits) + " modhost.exe");
  }
  const fs::path here = thisProgram().parent_path();
  // Only beside this program (the build tree has them in win32/ and win64/):
  // nothing of the machine that built it.
  std::vector<fs::path> candidates{here / "modhost.exe", here / folder / "modhost.exe"};
  if (std::optional<fs::path> found = firstProgram(candidates, bits)) return *found;
  std::string looked;
  for (const fs::path& candidate : candidates) looked += "\n  " + candidate.string();
  throw loadError("the " + widthName(bits) +
                  " Windows build of modhost (modhost.exe) is not there; " +
                  "build it with `cmake --preset " + folder + " && cmake --build --preset " +
                  folder + "` (mingw-w64: scripts/install-deps.sh) or name it in MODHOST_EXE. " +
                  "Looked for:" + looked);
}

fs::path findWine(int bits) {
  std::optional<fs::path> wine = findOnPath("wine");
  const std::string packages = bits == 64 ? "wine and wine64" : "wine and wine32:i386";
  if (!wine)
    throw loadError(
        "running a Windows module needs Wine, which is not installed; "
        "install " +
        packages + " (scripts/install-deps.sh, as root)");
  // Debian's wine runs 64-bit programs through the wine64 loader.
  if (bits == 64 && !findOnPath("wine64") && access("/usr/lib/wine/wine64", X_OK) != 0)
    throw loadError(
        "running a 64-bit Windows module needs 64-bit Wine, which is not installed; "
        "install wine64 (scripts/install-deps.sh, as root)");
  return *wine;
}

}  // namespace

std::optional<int> windowsImageBits(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  unsigned char dos[64];
  if (!file.read(reinterpret_cast<char*>(dos), sizeof dos) || dos[0] != 'M' || dos[1] != 'Z')
    return std::nullopt;
  unsigned char header[6];
  file.seekg(littleEndian(dos + 0x3c, 4));
  if (!file.read(reinterpret_cast<char*>(header), sizeof header) || header[0] != 'P' ||
      header[1] != 'E' || header[2] != 0 || header[3] != 0)
    return std::nullopt;
  switch (littleEndian(header + 4, 2)) {
    case 0x014c:
      return 32;
    case 0x8664:
      return 64;
    default:
      return 0;
  }
}

int runUnderWine(int bits, const std::string& command, const std::vector<std::string>& args,
                 Streams& io) {
  const fs::path host = findWindowsHost(bits);
  const fs::path wine = findWine(bits);
  std::vector<std::string> words{wine.string(), host.string(), command};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // Quiet Wine, unless asked otherwise; the reports name this program as
  // the one to rerun a check with.
  setenv("WINEDEBUG", "-all", 0);
  setenv("MODHOST_PROGRAM", thisProgram().c_str(), 1);
  io.out.flush();
  io.err.flush();
  pid_t child = 0;
  if (posix_spawn(&child, wine.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
    throw loadError("cannot start " + wine.string());
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace modhost::cli
