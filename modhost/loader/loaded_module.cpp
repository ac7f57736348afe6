/*
 * Opens a plug-in library, checks that its descriptor can be read, copies its server table into
 * owned strings and then runs its start-up. Each check guards the reads after it: the file's bytes
 * before the system loader sees them, the symbol's shape before the sync code, the sync code
 * before the table pointer. Until the whole table is accepted descriptor_ stays null, which tells
 * the destructor to skip shut-down. The descriptor and the activation pointers come from the
 * library, so they must not be used once the LoadedModule is gone.
 */
#include "loader/loaded_module.h"

#include "loader/hex_code.h"
#include "loader/library_file_check.h"
#include "loader/module_stage.h"

namespace modhost {

namespace {

// Reads one server's tag list; false when it has no end within kMaxTags.
bool readTags(const quorlex::ServerTag* tags, std::vector<ServerTagInfo>& out) {
  // A server without a list counts as one with an empty list.
  if (tags == nullptr) return true;
  // The end entry must be among the first kMaxTags: 63 tags and an end pass, 64 tags fail and
  // tags[64] is not read.
  for (std::size_t i = 0; i < LoadedModule::kMaxTags; ++i) {
    if (quorlex::isTagListEnd(tags[i])) return true;
    // A null text is stored as "", since a std::string must not be built from null.
    out.push_back({tags[i].tagCode, tags[i].tagText != nullptr ? tags[i].tagText : ""});
  }
  return false;
}

// The descriptor is read only when the symbol is a data object at least as
// large as the record; a shorter one would be read past its end.
std::optional<std::string> descriptorSymbolProblem(const ModuleLibrary& library,
                                                   const quorlex::ModDescriptor* descriptor) {
  const std::string name = quorlex::kDescriptorSymbol;
  auto shape = library.symbolShape(descriptor);
  if (!shape)
    return "the loader cannot say what " + name +
           " is (no symbol at its address); it must be the module descriptor, a data object";
  if (!shape->data)
    return name + " is a function, not the module descriptor; it must be a data object";
  if (shape->size < sizeof(quorlex::ModDescriptor))
    return name + " is " + std::to_string(shape->size) + " bytes long, shorter than the " +
           std::to_string(sizeof(quorlex::ModDescriptor)) +
           "-byte module descriptor; was the module built for another word size?";
  return std::nullopt;
}

}  // namespace

std::string ServerInfo::tag(std::uint32_t code) const {
  for (const ServerTagInfo& tag : tags)
    if (tag.code == code) return tag.text;
  // To the caller, a missing tag looks the same as a tag with an empty text.
  return "";
}

int ServerInfo::classVersion() const {
  if (serverClass == quorlex::kMeshDataEditClass) return quorlex::kMeshDataEditVersion;
  if (serverClass == quorlex::kCommandSequenceClass) return quorlex::kCommandSequenceVersion;
  return 0;
}

std::unique_ptr<LoadedModule> LoadedModule::load(const std::string& path, std::string& error) {
  enterModuleStage(ModuleStage::kLoading, path);
  // The constructor is private, so std::make_unique cannot be used. Each early return below
  // destroys this object, and with it closes the library if it was opened.
  std::unique_ptr<LoadedModule> module(new LoadedModule());
  module->path_ = path;
  if (auto problem = checkLibraryFile(path)) {
    error = path + ": not a loadable module (" + *problem + ")";
    return nullptr;
  }
  if (!module->library_.open(path)) {
    error = path + ": not a loadable module (" + module->library_.error() + ")";
    return nullptr;
  }
  auto* descriptor = static_cast<const quorlex::ModDescriptor*>(
      module->library_.symbol(quorlex::kDescriptorSymbol));
  if (descriptor == nullptr) {
    error = path + ": the module exports no " + quorlex::kDescriptorSymbol +
            " descriptor; is it a Modeler plug-in module?";
    return nullptr;
  }
  if (auto problem = descriptorSymbolProblem(module->library_, descriptor)) {
    error = path + ": " + *problem;
    return nullptr;
  }
  if (descriptor->syncCode != quorlex::kModuleSyncCode) {
    error = path + ": the descriptor's sync code is " + hexCode(descriptor->syncCode) +
            ", expected " + hexCode(quorlex::kModuleSyncCode) +
            "; the module was built for another host";
    return nullptr;
  }
  const quorlex::ServerEntry* table = descriptor->servers;
  if (table == nullptr) {
    error = path + ": the descriptor has no server table";
    return nullptr;
  }
  std::size_t index = 0;
  for (;; ++index) {
    // Tested before table[index] is touched: 255 servers and an end entry pass, while a table
    // still running at index 256 is refused.
    if (index == kMaxServers) {
      error = path + ": the server table has no all-null end entry within " +
              std::to_string(kMaxServers) + " entries";
      return nullptr;
    }
    const quorlex::ServerEntry& entry = table[index];
    if (quorlex::isServerTableEnd(entry)) break;
    // A partly filled entry is not the end of the table. It is refused here because the strings of
    // ServerInfo below cannot be built from null.
    if (entry.serverClass == nullptr || entry.serverName == nullptr || entry.activate == nullptr) {
      error = path + ": server table entry " + std::to_string(index) +
              " lacks a class, a name or an activation function";
      return nullptr;
    }
    ServerInfo info{entry.serverClass, entry.serverName, entry.activate, {}};
    if (!readTags(entry.tags, info.tags)) {
      error = path + ": the tag list of server " + info.name + " has no {null, 0} end within " +
              std::to_string(kMaxTags) + " tags";
      return nullptr;
    }
    module->servers_.push_back(std::move(info));
  }
  // Set before start-up is called, so from here on the destructor runs shut-down, whatever value
  // start-up returns.
  module->descriptor_ = descriptor;
  enterModuleStage(ModuleStage::kStartup, path);
  if (descriptor->startup != nullptr) module->startupResult_ = descriptor->startup();
  return module;
}

LoadedModule::~LoadedModule() {
  if (descriptor_ == nullptr) return;  // never started: nothing of it runs again
  enterModuleStage(ModuleStage::kShutdown, path_);
  // The library is still open here: library_ is a member and is destroyed only after this body
  // ends.
  if (descriptor_->shutdown != nullptr) descriptor_->shutdown();
}

// The pointer leads into servers_, so it lives as long as this module; of two servers with one
// name the first is found.
const ServerInfo* LoadedModule::server(const std::string& name) const {
  for (const ServerInfo& info : servers_)
    if (info.name == name) return &info;
  return nullptr;
}

}  // namespace modhost
