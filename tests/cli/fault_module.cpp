// A module whose one server breaks the edit protocol: it begins a mesh edit
// and returns without ending it. For the exit code of a module fault.
#include "quorlex/module_descriptor.h"

namespace {

using namespace quorlex;

int leaveEditOpen(int version, GlobalLookup, void* local, void*) {
  if (version != kMeshDataEditVersion) return kActivateBadVersion;
  if (local == nullptr) return kActivateNoLocal;
  MeshEdit* edit =
      reinterpret_cast<EditBeginFunc>(local)(kEditBeginArg0, kEditBeginArg1, kEditBeginMode);
  return edit != nullptr ? kActivateOk : kActivateNoLocal;
}

std::uintptr_t startModule() { return 7; }
void shutDownModule() {}

constexpr ServerTag kTags[] = {
    {"Test  Leave Edit Open", kTagUserName},
    {nullptr, kTagEnd},
};

const ServerEntry kServers[] = {
    {kMeshDataEditClass, "Test_LeaveEditOpen", leaveEditOpen, kTags},
    {nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

extern "C" {
__attribute__((visibility("default"))) extern const quorlex::ModDescriptor _mod_descrip;
const quorlex::ModDescriptor _mod_descrip = {
    kModuleSyncCode, kDescriptorVersion, kPlatformCode, startModule, shutDownModule, kServers,
};
}
