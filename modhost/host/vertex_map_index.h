// The object's vertex maps by type, and the answer to a by-name lookup of
// the name handed out last, for the selection-set command's per-pair calls
// (vertexMapName then selectVertexMap by that name). Built on first use in
// an activation: the maps do not change during one.
#pragma once

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "object/object.h"

namespace modhost {

class VertexMapIndex {
 public:
  void reset() { built_ = false; }

  int count(const Object& object, FourCC type);
  // The map index of the `nth` map of `type` in declaration order, if any.
  std::optional<std::size_t> nth(const Object& object, FourCC type, int nth);
  // As Object::findVertexMap; at once when `name` is the very string of
  // the map that nth() gave last.
  std::optional<std::size_t> find(const Object& object, FourCC type, const char* name);

 private:
  void build(const Object& object);
  const std::vector<std::size_t>* ofType(const Object& object, FourCC type);

  bool built_ = false;
  std::unordered_map<FourCC, std::vector<std::size_t>> byType_;
  // Per map: the first map of its type and name, as findVertexMap finds it.
  std::vector<std::size_t> firstOfName_;
  std::optional<std::size_t> lastNamed_;
};

}  // namespace modhost
