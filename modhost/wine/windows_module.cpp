#include "wine/windows_module.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <thread>

#include "command_line/cli_error.h"
#include "command_line/exit_codes.h"
#include "process/job.h"
#include "text/display_text.h"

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

// modhost.exe's exit codes come offset by this (MODHOST_EXIT_BASE).
constexpr int kForwardedExitBase = 64;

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

// The word size of an ELF program, 32 or 64; nothing for any other file.
std::optional<int> elfBits(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  unsigned char ident[5];
  if (!file.read(reinterpret_cast<char*>(ident), sizeof ident) || ident[0] != 0x7f ||
      ident[1] != 'E' || ident[2] != 'L' || ident[3] != 'F')
    return std::nullopt;
  if (ident[4] == 1) return 32;
  if (ident[4] == 2) return 64;
  return std::nullopt;
}

std::string winePackages(int bits) {
  return bits == 64 ? "wine and wine64" : "wine and wine32:i386";
}

// Wine's loader for programs of `bits`: $WINELOADER where set; else found
// from the `wine` on PATH, as Wine installs its loaders: beside it (wine and
// wine64 in one bin/ folder) or, where `wine` is a script that picks one (as
// Debian's is), in ../lib/wine. The loader of the module's own width is run
// directly, never through such a script: a kernel that cannot run 32-bit
// programs still runs the 64-bit loader.
fs::path findWineLoader(int bits) {
  if (const char* given = std::getenv("WINELOADER"); given != nullptr && *given != 0) {
    if (access(given, X_OK) != 0)
      throw loadError(std::string("WINELOADER is ") + given +
                      ", which is no program this user may run; unset it or name Wine's " +
                      widthName(bits) + " loader");
    return given;
  }
  std::optional<fs::path> wine = findOnPath("wine");
  if (!wine && bits == 64) wine = findOnPath("wine64");
  if (!wine)
    throw loadError("running a Windows module needs Wine, which is not installed; install " +
                    winePackages(bits) + " (scripts/install-deps.sh, as root)");
  std::error_code error;
  const fs::path real = fs::canonical(*wine, error);
  const fs::path bin = (error ? *wine : real).parent_path();
  const std::string name = bits == 64 ? "wine64" : "wine";
  std::vector<fs::path> candidates{bin / name, bin.parent_path() / "lib" / "wine" / name};
  if (std::optional<fs::path> onPath = findOnPath(name)) candidates.push_back(*onPath);
  for (const fs::path& candidate : candidates)
    if (elfBits(candidate) == bits && access(candidate.c_str(), X_OK) == 0) return candidate;
  // A Wine of one 64-bit loader for both widths.
  if (bits == 32 && elfBits(error ? *wine : real) == 64) return error ? *wine : real;
  throw loadError("running a " + widthName(bits) + " Windows module needs Wine's " +
                  widthName(bits) + " loader, which is not installed (looked beside " +
                  wine->string() + " and in " + (bin.parent_path() / "lib" / "wine").string() +
                  "); install " + (bits == 64 ? "wine64" : "wine32:i386") +
                  " (scripts/install-deps.sh, as root)");
}

// Why Wine's loader did not start, in words that name the cause.
std::string loaderStartFailure(int bits, const fs::path& loader, const process::JobEnd& end) {
  if (end.startError == ENOEXEC && bits == 32 && elfBits(loader) == 32)
    return "this machine cannot run 32-bit programs: its kernel refuses Wine's 32-bit loader " +
           loader.string() +
           " (Exec format error; a kernel without IA-32 emulation), so no 32-bit Windows module "
           "runs here; the 64-bit build of the module runs under 64-bit Wine";
  return "Wine's " + widthName(bits) + " loader could not be started: " + end.error;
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

void checkPathForWindows(const std::string& name, const std::string& path) {
  constexpr std::string_view kForbidden = "\"*?<>|:\\";
  for (char c : path) {
    if (kForbidden.find(c) == std::string_view::npos && std::uint8_t(c) >= 0x20) continue;
    const std::string shown =
        std::uint8_t(c) < 0x20 ? lineForDisplay(std::string(1, c)) : std::string(1, c);
    throw loadError(name + " " + lineForDisplay(path) + ": a Windows path cannot hold \"" + shown +
                    "\" (nor any of \" * ? < > | : \\ or a control character), so modhost.exe "
                    "under Wine cannot open this file, though it is here; give it by a path "
                    "without them, such as a symbolic link");
  }
}

int runUnderWine(int bits, const std::string& command, const std::vector<std::string>& args,
                 double timeLimitSeconds, Streams& io) {
  const fs::path host = findWindowsHost(bits);
  const fs::path wine = findWineLoader(bits);
  process::JobRequest request;
  request.program = wine.string();
  request.args = {host.string(), command};
  request.args.insert(request.args.end(), args.begin(), args.end());
  request.channel = false;
  request.inheritInput = true;
  request.endDescendants = false;
  // modhost.exe keeps the command's own limits; this bound is for Wine
  // itself, should it hang.
  request.timeoutSeconds = timeLimitSeconds > 0 ? timeLimitSeconds + 120 : 0;
  // Quiet Wine, unless asked otherwise; never its debugger, so that a fault
  // in its loader or the module ends the process with its code. The reports
  // name this program as the one to rerun a check with, and the exit code
  // comes offset, so that one of Wine's own is not taken for modhost's.
  if (std::getenv("WINEDEBUG") == nullptr) request.environment.push_back("WINEDEBUG=-all");
  const char* overrides = std::getenv("WINEDLLOVERRIDES");
  request.environment.push_back(
      std::string("WINEDLLOVERRIDES=") +
      (overrides != nullptr && *overrides != 0 ? std::string(overrides) + ";" : std::string()) +
      "winedbg.exe=d");
  // Wine starts the programs of a prefix with the loader it was started by.
  request.environment.push_back("WINELOADER=" + wine.string());
  request.environment.push_back("MODHOST_PROGRAM=" + thisProgram().string());
  request.environment.push_back("MODHOST_EXIT_BASE=" + std::to_string(kForwardedExitBase));
  io.out.flush();
  io.err.flush();
  process::JobEnd end = process::runJob(request);
  if (end.how == process::JobEnd::How::kNotStarted)
    throw loadError("cannot run " + host.string() + ": " + loaderStartFailure(bits, wine, end));
  // Exit code 1 is Wine's own failure to start (modhost.exe's codes come
  // offset, its crashes as exception codes): under load, a prefix whose
  // server is just shutting down can refuse a new program once. Tried again
  // once.
  if (end.how == process::JobEnd::How::kExited && end.code == 1) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    end = process::runJob(request);
  }
  if (end.how == process::JobEnd::How::kExited && end.code >= kForwardedExitBase + kExitOk &&
      end.code <= kForwardedExitBase + kExitLoad)
    return end.code - kForwardedExitBase;
  const std::string how = process::describeEnd(end, request);
  const char* prefix = std::getenv("WINEPREFIX");
  throw loadError("Wine could not run " + host.string() + ": " + wine.string() + " " + how +
                  " before modhost.exe reported; check that Wine works with this prefix (" +
                  (prefix != nullptr && *prefix != 0 ? std::string("WINEPREFIX=") + prefix
                                                     : std::string("the default, ~/.wine")) +
                  ": a folder that is yours, or a path where one can be made), e.g. with `wine "
                  "cmd /c ver`");
}

}  // namespace modhost::cli
