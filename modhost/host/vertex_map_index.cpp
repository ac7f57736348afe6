#include "host/vertex_map_index.h"

namespace modhost {

void VertexMapIndex::build(const Object& object) {
  byType_.clear();
  firstOfName_.clear();
  firstOfName_.reserve(object.vertexMaps.size());
  for (std::size_t i = 0; i < object.vertexMaps.size(); ++i) {
    const VertexMapDecl& decl = object.vertexMaps[i];
    firstOfName_.push_back(object.findVertexMap(decl.type, decl.name).value_or(i));
    byType_[decl.type].push_back(i);
  }
  lastNamed_.reset();
  built_ = true;
}

const std::vector<std::size_t>* VertexMapIndex::ofType(const Object& object, FourCC type) {
  if (!built_) build(object);
  auto found = byType_.find(type);
  return found != byType_.end() ? &found->second : nullptr;
}

int VertexMapIndex::count(const Object& object, FourCC type) {
  const std::vector<std::size_t>* maps = ofType(object, type);
  return maps != nullptr ? int(maps->size()) : 0;
}

std::optional<std::size_t> VertexMapIndex::nth(const Object& object, FourCC type, int nth) {
  const std::vector<std::size_t>* maps = ofType(object, type);
  if (maps == nullptr || nth < 0 || std::size_t(nth) >= maps->size()) return std::nullopt;
  std::size_t map = (*maps)[std::size_t(nth)];
  lastNamed_ = map;
  return map;
}

std::optional<std::size_t> VertexMapIndex::find(const Object& object, FourCC type,
                                                const char* name) {
  if (built_ && lastNamed_) {
    const VertexMapDecl& decl = object.vertexMaps[*lastNamed_];
    if (decl.type == type && decl.name.c_str() == name) return firstOfName_[*lastNamed_];
  }
  return object.findVertexMap(type, name);
}

}  // namespace modhost
