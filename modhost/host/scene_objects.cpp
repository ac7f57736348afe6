// "Scene Objects 4": the object's vertex maps of a type, in the order the
// object declares them.
#include "host/host_state.h"

namespace modhost {

namespace {

int countVertexMaps(std::uint32_t type) {
  HostState* host = HostState::active;
  if (host == nullptr) return 0;
  int count = 0;
  for (const VertexMapDecl& map : host->object.vertexMaps) count += map.type == type ? 1 : 0;
  host->calls.add("countVertexMaps", {fourCCText(type)}, std::to_string(count));
  return count;
}

const char* vertexMapName(std::uint32_t type, int index) {
  HostState* host = HostState::active;
  if (host == nullptr) return nullptr;
  std::size_t call = host->calls.add("vertexMapName", {fourCCText(type), std::to_string(index)});
  int seen = 0;
  for (const VertexMapDecl& map : host->object.vertexMaps) {
    if (map.type != type) continue;
    if (seen++ == index) {
      host->calls.setResult(call, describeString(map.name.c_str()));
      return map.name.c_str();
    }
  }
  host->fault("vertexMapName asked for " + fourCCText(type) + " map " + std::to_string(index) +
              ", but there are only " + std::to_string(seen));
  host->calls.setResult(call, "null");
  return nullptr;
}

}  // namespace

void setUpSceneObjects(HostState& state) {
  state.sceneObjects.countVertexMaps = countVertexMaps;
  state.sceneObjects.vertexMapName = vertexMapName;
  installTraps(state.sceneObjects);
}

}  // namespace modhost
