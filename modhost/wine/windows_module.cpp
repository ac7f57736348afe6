#include "wine/windows_module.h"

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "command_line/cli_error.h"
#include "command_line/command_line.h"
#include "command_line/exit_codes.h"
#include "process/job.h"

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

// The bound of the whole forwarded command: modhost.exe keeps the command's
// own limits; this one is for Wine itself, should it hang.
double forwardedTimeLimit(const std::string& command, const std::vector<std::string>& args) {
  const char* option = command == "validate" ? "run-timeout" : "timeout";
  double limit = command == "validate" ? 3600 : 300;
  try {
    CommandLine line = parseCommandLine(args, commandDoc(command));
    if (std::optional<std::string> value = line.value(option)) limit = std::atof(value->c_str());
  } catch (const CliError&) {
    // modhost.exe reports the usage error itself
  }
  return limit > 0 ? limit + 120 : 0;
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
  process::JobRequest request;
  request.program = wine.string();
  request.args = {host.string(), command};
  request.args.insert(request.args.end(), args.begin(), args.end());
  request.channel = false;
  request.inheritInput = true;
  request.endDescendants = false;
  request.timeoutSeconds = forwardedTimeLimit(command, args);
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
  request.environment.push_back("MODHOST_PROGRAM=" + thisProgram().string());
  request.environment.push_back("MODHOST_EXIT_BASE=" + std::to_string(kForwardedExitBase));
  io.out.flush();
  io.err.flush();
  process::JobEnd end = process::runJob(request);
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
