// The module's face: the library, the descriptor, the server table, the tag
// lists, start-up and shut-down. These read the module's data words
// themselves, with the same bounded walks as the loader, so that each fault
// is named by its own check.
#include <set>

#include "commands/validate/checks/checks.h"
#include "commands/validate/kit/check_context.h"
#include "commands/validate/kit/descriptor_layout.h"
#include "loader/hex_code.h"
#include "loader/loaded_module.h"
#include "loader/module_library.h"

namespace modhost::validate {

namespace {

using quorlex::ModDescriptor;
using quorlex::ServerEntry;
using quorlex::ServerTag;

// The library opened and its descriptor found, or the reason why not.
struct Face {
  ModuleLibrary library;
  const ModDescriptor* descriptor = nullptr;
  std::string problem;
};

enum class Depth { kLibrary, kDescriptor, kSyncCode };

std::unique_ptr<Face> openFace(const CheckContext& context, Depth depth) {
  auto face = std::make_unique<Face>();
  if (!face->library.open(context.modulePath())) {
    face->problem = "the module does not load (" + face->library.error() + ")";
    return face;
  }
  if (depth == Depth::kLibrary) return face;
  face->descriptor =
      static_cast<const ModDescriptor*>(face->library.symbol(quorlex::kDescriptorSymbol));
  if (face->descriptor == nullptr) {
    face->problem = std::string("the module exports no ") + quorlex::kDescriptorSymbol;
    return face;
  }
  if (depth != Depth::kSyncCode) return face;
  if (face->descriptor->syncCode != quorlex::kModuleSyncCode)
    face->problem = "the descriptor's sync code is wrong, so nothing else in it can be trusted";
  else if (!descriptorLayoutProblem(face->library, face->descriptor).empty())
    face->problem = "the descriptor's layout is not this host's (see descriptor-layout)";
  return face;
}

// The entries before the end entry, or false when there is none within the
// loader's bound.
bool walkTable(const ServerEntry* table, std::size_t& count) {
  for (count = 0; count < LoadedModule::kMaxServers; ++count)
    if (quorlex::isServerTableEnd(table[count])) return true;
  return false;
}

CheckOutcome moduleLoads(CheckContext& context) {
  ModuleLibrary library;
  if (!library.open(context.modulePath()))
    return CheckOutcome::failed("the module to load with every symbol resolved",
                                "the loader refused it: " + library.error());
  return CheckOutcome::passed();
}

CheckOutcome descriptorExported(CheckContext& context) {
  auto face = openFace(context, Depth::kDescriptor);
  if (face->descriptor != nullptr) return CheckOutcome::passed();
  if (!face->library.isOpen()) return CheckOutcome::skipped(face->problem);
  return CheckOutcome::failed(std::string("an exported data symbol ") + quorlex::kDescriptorSymbol,
                              "the module exports no such symbol");
}

CheckOutcome syncCode(CheckContext& context) {
  auto face = openFace(context, Depth::kDescriptor);
  if (face->descriptor == nullptr) return CheckOutcome::skipped(face->problem);
  if (face->descriptor->syncCode != quorlex::kModuleSyncCode)
    return CheckOutcome::failed("the sync code " + hexCode(quorlex::kModuleSyncCode),
                                "the descriptor holds " + hexCode(face->descriptor->syncCode));
  return CheckOutcome::passed();
}

CheckOutcome descriptorLayout(CheckContext& context) {
  auto face = openFace(context, Depth::kDescriptor);
  if (face->descriptor == nullptr) return CheckOutcome::skipped(face->problem);
  std::string problem = descriptorLayoutProblem(face->library, face->descriptor);
  if (!problem.empty())
    return CheckOutcome::failed(
        "a descriptor of " + std::to_string(sizeof(ModDescriptor)) + " bytes, six words", problem);
  return CheckOutcome::passed();
}

CheckOutcome descriptorVersion(CheckContext& context) {
  auto face = openFace(context, Depth::kSyncCode);
  if (!face->problem.empty()) return CheckOutcome::skipped(face->problem);
  const ModDescriptor& d = *face->descriptor;
  if (d.descriptorVersion != quorlex::kDescriptorVersion ||
      d.platformCode != quorlex::kPlatformCode)
    return CheckOutcome::failed("descriptor version " +
                                    std::to_string(quorlex::kDescriptorVersion) +
                                    " and platform code " + hexCode(quorlex::kPlatformCode),
                                "version " + std::to_string(d.descriptorVersion) +
                                    " and platform code " + hexCode(d.platformCode));
  return CheckOutcome::passed();
}

CheckOutcome serverTable(CheckContext& context) {
  auto face = openFace(context, Depth::kSyncCode);
  if (!face->problem.empty()) return CheckOutcome::skipped(face->problem);
  const ServerEntry* table = face->descriptor->servers;
  if (table == nullptr)
    return CheckOutcome::failed("a server table", "the descriptor's server pointer is null");
  std::size_t count = 0;
  if (!walkTable(table, count))
    return CheckOutcome::failed(
        "a server table ended by an all-null entry",
        "no end entry within " + std::to_string(LoadedModule::kMaxServers) + " entries");
  if (count == 0) return CheckOutcome::failed("at least one server", "the table is empty");
  std::set<std::string> names;
  for (std::size_t i = 0; i < count; ++i) {
    const ServerEntry& entry = table[i];
    std::string at = "entry " + std::to_string(i);
    if (entry.serverClass == nullptr || entry.serverName == nullptr || entry.activate == nullptr)
      return CheckOutcome::failed("every entry to have a class, a name and an activation function",
                                  at + " lacks one of them");
    std::string serverClass = entry.serverClass;
    if (serverClass != quorlex::kMeshDataEditClass && serverClass != quorlex::kCommandSequenceClass)
      return CheckOutcome::failed(
          "the class \"MeshDataEdit\" or \"CommandSequence\"",
          at + " (" + entry.serverName + ") has the class \"" + serverClass + "\"");
    if (!names.insert(entry.serverName).second)
      return CheckOutcome::failed("distinct server names",
                                  at + " repeats the name " + entry.serverName);
  }
  return CheckOutcome::passed(std::to_string(count) + " servers");
}

CheckOutcome tagLists(CheckContext& context) {
  auto face = openFace(context, Depth::kSyncCode);
  if (!face->problem.empty()) return CheckOutcome::skipped(face->problem);
  const ServerEntry* table = face->descriptor->servers;
  std::size_t count = 0;
  if (table == nullptr || !walkTable(table, count))
    return CheckOutcome::skipped("the server table cannot be walked (see server-table)");
  const std::set<std::uint32_t> known{quorlex::kTagUserName, quorlex::kTagButtonName,
                                      quorlex::kTagSelectionKind};
  for (std::size_t i = 0; i < count; ++i) {
    const char* name = table[i].serverName != nullptr ? table[i].serverName : "(unnamed)";
    const ServerTag* tags = table[i].tags;
    if (tags == nullptr) continue;
    std::size_t t = 0;
    for (; t < LoadedModule::kMaxTags; ++t) {
      if (quorlex::isTagListEnd(tags[t])) break;
      if (tags[t].tagText == nullptr)
        return CheckOutcome::failed(
            "a text for every tag",
            std::string("tag ") + std::to_string(t) + " of " + name + " has none");
      if (known.count(tags[t].tagCode) == 0)
        return CheckOutcome::failed("tag codes 0x409, 0x10409 or 0x50000",
                                    std::string("tag ") + std::to_string(t) + " of " + name +
                                        " has the code " + hexCode(tags[t].tagCode));
    }
    if (t == LoadedModule::kMaxTags)
      return CheckOutcome::failed("every tag list ended by {null, 0}",
                                  std::string("the list of ") + name + " has no end within " +
                                      std::to_string(LoadedModule::kMaxTags) + " tags");
  }
  return CheckOutcome::passed();
}

CheckOutcome startupShutdown(CheckContext& context) {
  std::string error;
  const LoadedModule* module = context.module(error);
  if (module == nullptr) return CheckOutcome::skipped("the module does not load: " + error);
  const ModDescriptor& d = module->descriptor();
  std::uintptr_t first = module->startupResult();
  for (int round = 1; round <= 3; ++round) {
    if (d.shutdown != nullptr) d.shutdown();
    std::uintptr_t again = d.startup != nullptr ? d.startup() : 0;
    if (again != first)
      return CheckOutcome::failed(
          "start-up to give the same result every time (" + std::to_string(first) + ")",
          "call " + std::to_string(round + 1) + " gave " + std::to_string(again));
  }
  // A second load after the first unload sees a module as good as new.
  context.unloadModule();
  module = context.module(error);
  if (module == nullptr)
    return CheckOutcome::failed("the module to load again after an unload", error);
  if (module->startupResult() != first)
    return CheckOutcome::failed("the same start-up result after reloading",
                                std::to_string(module->startupResult()));
  return CheckOutcome::passed();
}

}  // namespace

void addFaceChecks(std::vector<Check>& checks) {
  checks.push_back({"module-loads", "the module loads with every symbol resolved", 1, moduleLoads});
  checks.push_back({"descriptor-exported", "the module exports the _mod_descrip descriptor", 1,
                    descriptorExported});
  checks.push_back({"sync-code", "the descriptor holds the host's sync code", 1, syncCode});
  checks.push_back({"descriptor-layout",
                    "the descriptor symbol is as large as six of the host's words, its leading "
                    "32-bit fields each in a word of its own",
                    1, descriptorLayout});
  checks.push_back({"descriptor-version", "the descriptor's version and platform code are known", 1,
                    descriptorVersion});
  checks.push_back({"server-table", "the server table ends, with distinct names and known classes",
                    1, serverTable});
  checks.push_back({"tag-lists", "every tag list ends and holds only known codes", 1, tagLists});
  checks.push_back({"startup-shutdown",
                    "start-up and shut-down can be called more than once, and the module reloads",
                    1, startupShutdown});
}

}  // namespace modhost::validate
