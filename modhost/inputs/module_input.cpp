#include "inputs/module_input.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "command_line/cli_error.h"
#include "command_line/suggestion.h"
#include "console/activity.h"
#include "loader/library_file_check.h"
#include "output/utf8_path.h"

namespace modhost::cli {

namespace {

bool hasDirectoryPart(const std::string& path) {
#ifdef _WIN32
  return path.find_first_of("/\\:") != std::string::npos;
#else
  return path.find('/') != std::string::npos;
#endif
}

bool sameLetters(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The servers whose name, or else whose button name, is `name` in any case.
std::vector<const ServerInfo*> serversNamed(const LoadedModule& module, const std::string& name) {
  std::vector<const ServerInfo*> found;
  for (const ServerInfo& server : module.servers())
    if (sameLetters(server.name, name)) found.push_back(&server);
  if (!found.empty()) return found;
  for (const ServerInfo& server : module.servers()) {
    std::string button = server.tag(quorlex::kTagButtonName);
    if (!button.empty() && sameLetters(button, name)) found.push_back(&server);
  }
  return found;
}

}  // namespace

std::unique_ptr<LoadedModule> loadModule(const std::string& path) {
  Activity loading("loading the module " + path);
  if (std::optional<std::string> missing = missingModuleFile(path)) throw loadError(*missing);
  std::string error;
  // A bare file name means the file here, not one on the library search path.
  std::string file = hasDirectoryPart(path) ? path : "./" + path;
  std::unique_ptr<LoadedModule> module = LoadedModule::load(file, error);
  if (!module) throw loadError(error);
  return module;
}

const ServerInfo& findServer(const LoadedModule& module, const std::string& name) {
  if (const ServerInfo* server = module.server(name)) return *server;
  std::vector<const ServerInfo*> found = serversNamed(module, name);
  if (found.size() == 1) return *found.front();
  if (found.size() > 1) {
    std::string names;
    for (const ServerInfo* server : found) names += (names.empty() ? "" : ", ") + server->name;
    throw usageError("\"" + name + "\" names more than one server of " + module.path() + " (" +
                     names + "); give the server's name as `modhost list` shows it");
  }
  std::string names;
  std::vector<std::string> candidates;
  for (const ServerInfo& server : module.servers()) {
    names += (names.empty() ? "" : ", ") + server.name;
    candidates.push_back(server.name);
    if (std::string button = server.tag(quorlex::kTagButtonName); !button.empty())
      candidates.push_back(button);
  }
  throw usageError("the module " + module.path() + " has no server \"" + name + "\"" +
                   didYouMean(name, candidates) + "; its servers are " +
                   (names.empty() ? "none" : names) + " (`modhost list " + module.path() +
                   "` shows them)");
}

}  // namespace modhost::cli
