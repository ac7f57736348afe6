#include "host/vertex_map_index.h"

#include <string>
#include <unordered_map>

namespace modhost {

void VertexMapIndex::build(const Object& object) {
  byType_.clear();
  firstOfName_.clear();
  std::unordered_map<std::string, std::size_t> first;  // type's text + name
  for (std::size_t i = 0; i < object.vertexMaps.size(); ++i) {
    FourCC type = object.vertexMaps[i].type;
    firstOfName_.push_back(
        first.emplace(fourCCText(type) + object.vertexMaps[i].name, i).first->second);
    auto list = byType_.begin();
    while (list != byType_.end() && list->first != type) ++list;
    if (list == byType_.end()) list = byType_.insert(byType_.end(), {type, {}});
    list->second.push_back(i);
  }
  lastNamed_.reset();
  built_ = true;
}

const std::vector<std::size_t>* VertexMapIndex::ofType(const Object& object, FourCC type) {
  if (!built_) build(object);
  for (const auto& [listType, maps] : byType_)
    if (listType == type) return &maps;
  return nullptr;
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
