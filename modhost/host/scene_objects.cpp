// "Scene Objects 4": the object's vertex maps of a type, in the order the
// object declares them.
#include "host/host_entry.h"

namespace modhost {

namespace {

constexpr EntryPoint kCountVertexMapsCall = entryOf(HostOp::kCountVertexMaps, kSceneObjectsRecord);
constexpr EntryPoint kVertexMapNameCall = entryOf(HostOp::kVertexMapName, kSceneObjectsRecord);
constexpr HandedOutName kMapName{"the vertex-map name", "byte", 1, true};

int countVertexMaps(std::uint32_t type) {
  auto args = [&] { return std::vector<std::string>{describeCode(type)}; };
  return enterHost(kCountVertexMapsCall, nullptr, 0, args, [&](EnteredCall& call) {
    int count = call.host.vertexMapIndex.count(call.host.object, type);
    call.result([&] { return std::to_string(count); });
    return count;
  });
}

const char* vertexMapName(std::uint32_t type, int index) {
  auto args = [&] { return std::vector<std::string>{describeCode(type), std::to_string(index)}; };
  const char* none = nullptr;
  return enterHost(kVertexMapNameCall, nullptr, none, args, [&](EnteredCall& call) -> const char* {
    HostState* host = &call.host;
    if (auto map = host->vertexMapIndex.nth(host->object, type, index)) {
      const std::string& name = host->object.vertexMaps[*map].name;
      call.result([&] { return describeString(name.c_str()); });
      return handOutString(*host, name, kMapName, call.point().op);
    }
    int seen = host->vertexMapIndex.count(host->object, type);
    call.fault(std::string(call.point().op) + " asked for " + describeCode(type) + " map " +
               std::to_string(index) + ", but there are only " + std::to_string(seen));
    call.result([] { return std::string("null"); });
    return nullptr;
  });
}

}  // namespace

void setUpSceneObjects(HostState& state) {
  state.sceneObjects.countVertexMaps = countVertexMaps;
  state.sceneObjects.vertexMapName = vertexMapName;
  installTraps(state.sceneObjects);
}

}  // namespace modhost
