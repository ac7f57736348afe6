// A module whose one server asks for vertex maps of types that are no four
// letters (for the trace's escapes); its start-up returns 7.
#include "quorlex/scene_records.h"
#include "test_module.h"

namespace {

using namespace quorlex;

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

const ServerEntry kServers[] = {
    {kCommandSequenceClass, "Test_AskOddTypes", askOddTypes, test_module::kNoTags},
    {nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

TEST_MODULE_DESCRIPTOR(quorlex::ModDescriptor, quorlex::kModuleSyncCode, startModule,
                       shutDownModule, kServers)
