#include "wine_prefix.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace quorlex::test {

namespace {

std::string quoted(const std::string& text) {
  std::string result = "'";
  for (char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return result + "'";
}

}  // namespace

WinePrefix::WinePrefix(std::string wine) : wine_(std::move(wine)) {
  std::string pattern = (std::filesystem::temp_directory_path() / "quorlex-wine-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
  path_ = pattern;
}

WinePrefix::~WinePrefix() {
  // The prefix's wineserver lingers after the last program; stop it first.
  const std::string wineserver =
      (std::filesystem::path(wine_).parent_path() / "wineserver").string();
  if (std::filesystem::exists(wineserver))
    std::system((environment() + " " + quoted(wineserver) + " -k 2>/dev/null").c_str());
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string WinePrefix::environment() const {
  return "WINEPREFIX=" + quoted(path_) +
         " WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='";
}

ProgramRun WinePrefix::run(const std::string& program,
                           const std::vector<std::string>& arguments) const {
  std::string command = environment() + " " + quoted(wine_) + " " + quoted(program);
  for (const std::string& argument : arguments) command += " " + quoted(argument);
  command += " </dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
  ProgramRun result;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
    for (std::size_t i = 0; i < n; ++i)
      if (buffer[i] != '\r') result.output += buffer[i];
  }
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace quorlex::test
