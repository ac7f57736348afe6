// A module whose servers misbehave: one begins a mesh edit and returns
// without ending it (for the exit code of a module fault), one asks for
// vertex maps of types that are no four letters (for the trace's escapes).
#include "quorlex/module_descriptor.h"
#include "quorlex/scene_records.h"

namespace {

using namespace quorlex;

int leaveEditOpen(int version, GlobalLookup, void* local, void*) {
  if (version != kMeshDataEditVersion) return kActivateBadVersion;
  if (local == nullptr) return kActivateNoLocal;
  MeshEdit* edit =
      reinterpret_cast<EditBeginFunc>(local)(kEditBeginArg0, kEditBeginArg1, kEditBeginMode);
  return edit != nullptr ? kActivateOk : kActivateNoLocal;
}

int askOddTypes(int version, GlobalLookup global, void*, void*) {
  if (version != kCommandSequenceVersion) return kActivateBadVersion;
  auto* scene = static_cast<SceneObjects*>(global(kSceneObjectsName, 0));
  if (scene == nullptr) return kActivateOk;
  scene->countVertexMaps(0x00000001);
  scene->countVertexMaps(std::uint32_t('P') << 24 | std::uint32_t('\\') << 16 | 0x0A00u | 0xE9u);
  return kActivateOk;
}

std::uintptr_t startModule() { return 7; }
void shutDownModule() {}

constexpr ServerTag kTags[] = {
    {"Test  Leave Edit Open", kTagUserName},
    {nullptr, kTagEnd},
};

const ServerEntry kServers[] = {
    {kMeshDataEditClass, "Test_LeaveEditOpen", leaveEditOpen, kTags},
    {kCommandSequenceClass, "Test_AskOddTypes", askOddTypes, kTags},
    {nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

extern "C" {
__attribute__((visibility("default"))) extern const quorlex::ModDescriptor _mod_descrip;
const quorlex::ModDescriptor _mod_descrip = {
    kModuleSyncCode, kDescriptorVersion, kPlatformCode, startModule, shutDownModule, kServers,
};
}
