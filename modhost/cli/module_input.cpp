#include "cli/module_input.h"

#include <filesystem>

#include "cli/cli_error.h"

namespace modhost::cli {

std::unique_ptr<LoadedModule> loadModule(const std::string& path) {
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(path, ignored))
    throw loadError(path +
                    ": no such module file; give the path of a Modeler plug-in module "
                    "such as build/pluginServer.so");
  std::string error;
  // A bare file name means the file here, not one on the library search path.
  std::string file = path.find('/') == std::string::npos ? "./" + path : path;
  std::unique_ptr<LoadedModule> module = LoadedModule::load(file, error);
  if (!module) throw loadError(error);
  return module;
}

const ServerInfo& findServer(const LoadedModule& module, const std::string& name) {
  if (const ServerInfo* server = module.server(name)) return *server;
  std::string names;
  for (const ServerInfo& server : module.servers())
    names += (names.empty() ? "" : ", ") + server.name;
  throw usageError("the module " + module.path() + " has no server \"" + name +
                   "\"; its servers are " + (names.empty() ? "none" : names) + " (`modhost list " +
                   module.path() + "` shows them)");
}

}  // namespace modhost::cli
