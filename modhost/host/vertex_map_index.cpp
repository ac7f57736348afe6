#include "host/vertex_map_index.h"

#include <algorithm>

namespace modhost {

void VertexMapIndex::build(const Object& object) {
  const std::size_t maps = object.vertexMaps.size();
  // (type, index) in one word, sorted: the maps of a type together, in order.
  std::vector<std::uint64_t> keys(maps);
  for (std::size_t i = 0; i < maps; ++i)
    keys[i] = (std::uint64_t(object.vertexMaps[i].type) << 32) | std::uint32_t(i);
  std::sort(keys.begin(), keys.end());
  byType_.resize(maps);
  groups_.clear();
  for (std::size_t i = 0; i < maps; ++i) {
    const FourCC type = FourCC(keys[i] >> 32);
    byType_[i] = std::uint32_t(keys[i]);
    if (groups_.empty() || groups_.back().type != type)
      groups_.push_back(Group{type, std::uint32_t(i), 0});
    ++groups_.back().count;
  }
  groups_.shrink_to_fit();
  firstOfName_.resize(maps);
  for (std::size_t i = 0; i < maps; ++i) {
    const VertexMapDecl& decl = object.vertexMaps[i];
    firstOfName_[i] = std::uint32_t(object.findVertexMap(decl.type, decl.name).value_or(i));
  }
  lastNamed_ = kNone;
  lastEmpty_ = true;
  built_ = true;
}

void VertexMapIndex::findGroup(FourCC type) {
  auto found = std::lower_bound(groups_.begin(), groups_.end(), type,
                                [](const Group& group, FourCC key) { return group.type < key; });
  last_ = found != groups_.end() && found->type == type ? *found : Group{type, 0, 0};
  lastEmpty_ = false;
}

}  // namespace modhost
