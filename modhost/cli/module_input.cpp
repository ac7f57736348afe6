#include "cli/module_input.h"

#include <filesystem>

#include "cli/activity.h"
#include "cli/cli_error.h"

namespace modhost::cli {

namespace {

#ifdef _WIN32
constexpr const char* kExampleModulePath = "pluginServer.p";
#else
constexpr const char* kExampleModulePath = "build/pluginServer.so";
#endif

bool hasDirectoryPart(const std::string& path) {
#ifdef _WIN32
  // The colon counts as well, since "C:tool" already names a drive and would no longer do so
  // behind "./".
  return path.find_first_of("/\\:") != std::string::npos;
#else
  return path.find('/') != std::string::npos;
#endif
}

}  // namespace

std::unique_ptr<LoadedModule> loadModule(const std::string& path) {
  Activity loading("loading the module " + path);
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(path, ignored))
    throw loadError(path +
                    ": no such module file; give the path of a Modeler plug-in module "
                    "such as " +
                    kExampleModulePath);
  std::string error;
  // A bare file name means the file here, not one on the library search path.
  std::string file = hasDirectoryPart(path) ? path : "./" + path;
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
