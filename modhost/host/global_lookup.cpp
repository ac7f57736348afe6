// The global lookup: the three services this host offers, by name.
#include <cstring>

#include "host/host_entry.h"

namespace modhost {

namespace {

constexpr EntryPoint kGlobalLookupCall = entryOf(HostOp::kGlobalLookup, kGlobalRecord);

}  // namespace

void* lookupGlobal(const char* name, int use) {
  auto args = [&] { return std::vector<std::string>{describeString(name), std::to_string(use)}; };
  void* none = nullptr;
  return enterHost(kGlobalLookupCall, nullptr, none, args, [&](EnteredCall& call) {
    HostState* host = &call.host;
    // Noted before the name is looked up, so names that yield null are kept as well.
    host->facts.noteGlobal(name);
    void* record = nullptr;
    // The null test must come first, because the set lookup builds a std::string from the name. A
    // name listed as missing gives null even if the service exists.
    if (name != nullptr && host->settings.faults.missingGlobals.count(name) == 0) {
      if (std::strcmp(name, quorlex::kSceneObjectsName) == 0) record = &host->sceneObjects;
      if (std::strcmp(name, quorlex::kContextMenuServicesName) == 0) record = &host->menuServices;
      if (std::strcmp(name, quorlex::kPanelServicesName) == 0) record = &host->panelServices;
    }
    // The record is part of HostState and stays owned by it. An unknown name gives null without a
    // fault.
    call.result([&] { return std::string(record != nullptr ? "record" : "null"); });
    return record;
  });
}

}  // namespace modhost
