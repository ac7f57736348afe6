// The global lookup: the three services this host offers, by name.
#include <cstring>

#include "host/host_state.h"

namespace modhost {

void* lookupGlobal(const char* name, int use) {
  HostState* host = HostState::active;
  if (host == nullptr) return outsideActivation("globalLookup", kGlobalRecord), nullptr;
  host->facts.count(HostOp::kGlobalLookup);
  host->facts.noteGlobal(name);
  std::size_t call = host->calls.record("globalLookup", [&] {
    return std::vector<std::string>{describeString(name), std::to_string(use)};
  });
  void* record = nullptr;
  if (name != nullptr && host->settings.faults.missingGlobals.count(name) == 0) {
    if (std::strcmp(name, quorlex::kSceneObjectsName) == 0) record = &host->sceneObjects;
    if (std::strcmp(name, quorlex::kContextMenuServicesName) == 0) record = &host->menuServices;
    if (std::strcmp(name, quorlex::kPanelServicesName) == 0) record = host->panels.record();
  }
  host->calls.setResultWith(call,
                            [&] { return std::string(record != nullptr ? "record" : "null"); });
  return record;
}

}  // namespace modhost
