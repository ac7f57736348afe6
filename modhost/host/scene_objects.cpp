// "Scene Objects 4": the object's vertex maps of a type, in the order the
// object declares them.
#include <cstring>

#include "host/host_entry.h"

namespace modhost {

namespace {

constexpr EntryPoint kCountVertexMapsCall = entryOf(HostOp::kCountVertexMaps, kSceneObjectsRecord);
constexpr EntryPoint kVertexMapNameCall = entryOf(HostOp::kVertexMapName, kSceneObjectsRecord);
constexpr HandedOutName kMapName{"the vertex-map name", "byte", 1, true};

int countVertexMaps(std::uint32_t type) {
  auto args = [&] { return std::vector<std::string>{describeCode(type)}; };
  return enterHost(kCountVertexMapsCall, nullptr, 0, args, [&](EnteredCall& call) {
    // The first question in an activation builds the index; later ones for the same type are
    // answered from the group it keeps.
    int count = call.host.vertexMapIndex.count(call.host.object, type);
    call.result([&] { return std::to_string(count); });
    return count;
  });
}

[[gnu::noinline, gnu::cold]] void noSuchMap(EnteredCall& call, std::uint32_t type, int index) {
  int seen = call.host.vertexMapIndex.count(call.host.object, type);
  call.fault(std::string(call.point().op) + " asked for " + describeCode(type) + " map " +
             std::to_string(index) + ", but there are only " + std::to_string(seen));
  call.result([] { return std::string("null"); });
}

[[gnu::noinline]] const char* vertexMapNameWhole(std::uint32_t type, int index) {
  auto args = [&] { return std::vector<std::string>{describeCode(type), std::to_string(index)}; };
  const char* none = nullptr;
  return enterHost(kVertexMapNameCall, nullptr, none, args, [&](EnteredCall& call) -> const char* {
    HostState* host = &call.host;
    if (const char* name = host->vertexMapIndex.nameOf(host->object, type, index)) {
      call.result([&] { return describeString(name); });
      return handOutString(*host, name, std::strlen(name), kMapName, call.point().op);
    }
    noSuchMap(call, type, index);
    return nullptr;
  });
}

const char* vertexMapName(std::uint32_t type, int index) {
  // A map of the type asked last.
  // With guarded records every name is handed out the whole way.
  auto fast = [&](HostState& host, const char*& name) {
    return host.settings.guard == RecordGuard::kNone &&
           host.vertexMapIndex.nameAtOnce(type, index, name);
  };
  return enterHost<const char*>(kVertexMapNameCall, fast,
                                [&] { return vertexMapNameWhole(type, index); });
}

}  // namespace

void setUpSceneObjects(HostState& state) {
  state.sceneObjects.countVertexMaps = countVertexMaps;
  state.sceneObjects.vertexMapName = vertexMapName;
  // Fills only the words that are still null, so the two functions set above stay in place.
  installTraps(state.sceneObjects);
}

}  // namespace modhost
