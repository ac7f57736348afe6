// A module loaded through its descriptor: the sync code checked, start-up
// called, the server table and tag lists read. Shut-down is called and the
// library unloaded when the LoadedModule goes away.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "loader/module_library.h"
#include "quorlex/module_descriptor.h"

namespace modhost {

struct ServerTagInfo {
  std::uint32_t code = 0;
  std::string text;
};

struct ServerInfo {
  std::string serverClass;
  std::string name;
  quorlex::ActivateFunc activate = nullptr;
  std::vector<ServerTagInfo> tags;

  // The text of the first tag with this code, or "".
  std::string tag(std::uint32_t code) const;
  // The version the server's class expects: 4 for "MeshDataEdit", 3 for
  // "CommandSequence", 0 for an unknown class.
  int classVersion() const;
};

class LoadedModule {
 public:
  // Longest server table and tag list read before the table is taken as
  // unterminated.
  static constexpr std::size_t kMaxServers = 256;
  static constexpr std::size_t kMaxTags = 64;

  // Loads `path`. On failure returns null and sets `error` to a message that
  // names the file and what is wrong with it.
  static std::unique_ptr<LoadedModule> load(const std::string& path, std::string& error);
  ~LoadedModule();

  const std::string& path() const { return path_; }
  const quorlex::ModDescriptor& descriptor() const { return *descriptor_; }
  std::uintptr_t startupResult() const { return startupResult_; }
  const std::vector<ServerInfo>& servers() const { return servers_; }
  const ServerInfo* server(const std::string& name) const;
  const ModuleLibrary& library() const { return library_; }

 private:
  LoadedModule() = default;

  std::string path_;
  ModuleLibrary library_;
  const quorlex::ModDescriptor* descriptor_ = nullptr;
  std::uintptr_t startupResult_ = 0;
  std::vector<ServerInfo> servers_;
};

}  // namespace modhost
