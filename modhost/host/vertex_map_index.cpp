#include "host/vertex_map_index.h"

#include <algorithm>

namespace modhost {

void VertexMapIndex::build(const Object& object) {
  const std::size_t maps = object.vertexMaps.size();
  // Sorted by (type, index) in place: the maps of a type together, in order.
  byType_.resize(maps);
  for (std::size_t i = 0; i < maps; ++i) byType_[i] = std::uint32_t(i);
  const std::vector<VertexMapDecl>& decls = object.vertexMaps;
  std::sort(byType_.begin(), byType_.end(), [&decls](std::uint32_t a, std::uint32_t b) {
    return decls[a].type != decls[b].type ? decls[a].type < decls[b].type : a < b;
  });
  groups_.clear();
  for (std::size_t i = 0; i < maps; ++i) {
    const FourCC type = decls[byType_[i]].type;
    if (groups_.empty() || groups_.back().type != type)
      groups_.push_back(Group{type, std::uint32_t(i), 0});
    ++groups_.back().count;
  }
  groups_.shrink_to_fit();
  firstOfName_.resize(maps);
  names_.resize(maps);
  for (std::size_t i = 0; i < maps; ++i) {
    const VertexMapDecl& decl = object.vertexMaps[i];
    firstOfName_[i] = std::uint32_t(object.findVertexMap(decl.type, decl.name).value_or(i));
    names_[i] = decl.name.c_str();
  }
  lastNamed_ = kNone;
  lastName_ = nullptr;
  lastEmpty_ = true;
  built_ = true;
}

void VertexMapIndex::findGroup(FourCC type) {
  auto found = std::lower_bound(groups_.begin(), groups_.end(), type,
                                [](const Group& group, FourCC key) { return group.type < key; });
  // A type without maps is kept too, with count 0, so asking for it again costs no search.
  last_ = found != groups_.end() && found->type == type ? *found : Group{type, 0, 0};
  lastEmpty_ = false;
}

}  // namespace modhost
