// "Scene Objects 4": the object's vertex maps of a type, in the order the
// object declares them.
#include "host/host_state.h"

namespace modhost {

namespace {

int countVertexMaps(std::uint32_t type) {
  HostState* host = HostState::active;
  if (host == nullptr) return outsideActivation("countVertexMaps", kSceneObjectsRecord), 0;
  host->facts.count(HostOp::kCountVertexMaps);
  int count = host->vertexMapIndex.count(host->object, type);
  std::size_t call = host->calls.record(
      "countVertexMaps", [&] { return std::vector<std::string>{describeCode(type)}; });
  host->calls.setResultWith(call, [&] { return std::to_string(count); });
  return count;
}

const char* vertexMapName(std::uint32_t type, int index) {
  HostState* host = HostState::active;
  if (host == nullptr) return outsideActivation("vertexMapName", kSceneObjectsRecord), nullptr;
  host->facts.count(HostOp::kVertexMapName);
  std::size_t call = host->calls.record("vertexMapName", [&] {
    return std::vector<std::string>{describeCode(type), std::to_string(index)};
  });
  if (auto map = host->vertexMapIndex.nth(host->object, type, index)) {
    const std::string& name = host->object.vertexMaps[*map].name;
    host->calls.setResultWith(call, [&] { return describeString(name.c_str()); });
    return name.c_str();
  }
  int seen = host->vertexMapIndex.count(host->object, type);
  host->fault("vertexMapName", kSceneObjectsRecord,
              "vertexMapName asked for " + describeCode(type) + " map " + std::to_string(index) +
                  ", but there are only " + std::to_string(seen));
  host->calls.setResultWith(call, [] { return std::string("null"); });
  return nullptr;
}

}  // namespace

void setUpSceneObjects(HostState& state) {
  state.sceneObjects.countVertexMaps = countVertexMaps;
  state.sceneObjects.vertexMapName = vertexMapName;
  installTraps(state.sceneObjects);
}

}  // namespace modhost
