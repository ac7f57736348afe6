// Loads the module that a command works on, and finds its servers.
#pragma once

#include <memory>
#include <string>

#include "loader/loaded_module.h"

namespace modhost::cli {

// Throws a load error (exit code 3) naming the file and what is wrong.
std::unique_ptr<LoadedModule> loadModule(const std::string& path);

// Throws a usage error naming the servers the module has.
const ServerInfo& findServer(const LoadedModule& module, const std::string& name);

}  // namespace modhost::cli
