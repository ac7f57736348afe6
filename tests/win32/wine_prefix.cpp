#include "wine_prefix.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "modhost_process.h"

namespace quorlex::test {

namespace {

std::string quoted(const std::string& text) {
  std::string result = "'";
  for (char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return result + "'";
}

// What the programs of the prefix at `path` run with: a UTF-8 locale, so
// that any letter of an argument reaches them, and Wine quiet.
std::vector<std::string> variables(const std::string& path, int bits) {
  return {"LC_ALL=C.UTF-8", "WINEPREFIX=" + path, bits == 64 ? "WINEARCH=win64" : "WINEARCH=win32",
          "WINEDEBUG=-all", "WINEDLLOVERRIDES=mscoree,mshtml="};
}

std::string withoutCarriageReturns(const std::string& text) {
  std::string result;
  for (char c : text)
    if (c != '\r') result += c;
  return result;
}

}  // namespace

WinePrefix::WinePrefix(std::string wine, int bits) : wine_(std::move(wine)), bits_(bits) {
  std::string pattern = (std::filesystem::temp_directory_path() / "quorlex-wine-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
  path_ = pattern;
  // A wineserver that stays between the runs: by default it exits 3 seconds
  // after the last program, and a program that starts as it goes fails with
  // "wine client error: recvmsg: Connection reset by peer". It still exits
  // on its own a while after the last run, should this process die first.
  const std::string server = wineserver();
  if (std::filesystem::exists(server))
    std::system((environment() + " " + quoted(server) + " -p60 2>/dev/null").c_str());
  try {
    initialise();
  } catch (...) {
    remove();
    throw;
  }
}

// Made before the first program runs. Wine would make the prefix on that
// run, but it waits only so long for it: on a busy machine the program
// then starts in a prefix without its drives and cannot be found. A
// wineboot that fails is reported at once with Wine's own words, rather
// than leaving every test to wait out its time limit.
void WinePrefix::initialise() const {
  const std::string log = path_ + "/wineboot.log";
  const int status = std::system(
      (environment() + " " + quoted(wine_) + " wineboot.exe -i >" + quoted(log) + " 2>&1").c_str());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::ifstream file(log, std::ios::binary);
    std::ostringstream words;
    words << file.rdbuf();
    throw std::runtime_error(
        "Wine cannot make a prefix in " + path_ + ": " + wine_ + " wineboot.exe -i " +
        (WIFEXITED(status) ? "exited with code " + std::to_string(WEXITSTATUS(status))
                           : std::string("was killed")) +
        ": " + words.str().substr(0, 2000));
  }
  namespace fs = std::filesystem;
  const fs::path root(path_);
  for (int tenths = 0; tenths < 1200; ++tenths) {
    std::error_code error;
    if (fs::exists(root / "dosdevices" / "z:", error) &&
        fs::is_directory(root / "drive_c" / "windows" / "system32", error) &&
        fs::exists(root / "system.reg", error))
      return;
    std::system("sleep 0.1");
  }
  throw std::runtime_error("Wine's wineboot ended, but the prefix " + path_ +
                           " has no drives or registry after 120 s");
}

WinePrefix::~WinePrefix() { remove(); }

void WinePrefix::remove() const {
  const std::string server = wineserver();
  if (std::filesystem::exists(server))
    std::system((environment() + " " + quoted(server) + " -k 2>/dev/null").c_str());
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void WinePrefix::unmapLinuxRoot() const {
  namespace fs = std::filesystem;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(fs::path(path_) / "dosdevices", error)) {
    std::error_code ignored;
    if (fs::is_symlink(entry.symlink_status(ignored)) &&
        fs::read_symlink(entry.path(), ignored) == "/")
      fs::remove(entry.path(), ignored);
  }
}

std::string WinePrefix::wineserver() const {
  return (std::filesystem::path(wine_).parent_path() / "wineserver").string();
}

std::string WinePrefix::environment() const {
  std::string words;
  for (const std::string& variable : variables(path_, bits_)) {
    const std::size_t equals = variable.find('=');
    words += (words.empty() ? "" : " ") + variable.substr(0, equals + 1) +
             quoted(variable.substr(equals + 1));
  }
  return words;
}

void WinePrefix::exportEnvironment() const {
  setenv("WINEPREFIX", path_.c_str(), 1);
  setenv("WINEARCH", bits_ == 64 ? "win64" : "win32", 1);
  setenv("WINEDEBUG", "-all", 1);
  setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
}

ProgramRun WinePrefix::run(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& directory, long closeOutputAfter) const {
  Launch launch;
  launch.closeOutputAfter = closeOutputAfter;
  launch.program = wine_;
  launch.directory = directory;
  launch.environment = variables(path_, bits_);
  std::vector<std::string> args{program};
  args.insert(args.end(), arguments.begin(), arguments.end());
  ProcessResult run = runModhost(args, launch);
  ProgramRun result;
  result.exitCode = run.exitCode;
  result.output = withoutCarriageReturns(run.out);
  result.errors = withoutCarriageReturns(run.err);
  return result;
}

}  // namespace quorlex::test
