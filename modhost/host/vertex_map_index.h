// The object's vertex maps by type, and the answer to a by-name lookup of
// the name handed out last, for the selection-set command's per-pair calls
// (vertexMapName then selectVertexMap by that name). Built on first use in
// an activation: the maps do not change during one.
//
// Flat: the maps' indices grouped by type (4 bytes a map), the types sorted
// with where their group starts, and per map the first map of its type and
// name. The type asked last is kept, so that a module asking for the maps
// of one type over and over pays no search.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "object/object.h"

namespace modhost {

class VertexMapIndex {
 public:
  void reset() { built_ = false; }

  int count(const Object& object, FourCC type) { return int(ofType(object, type).count); }
  // The map index of the `nth` map of `type` in declaration order, if any.
  std::optional<std::size_t> nth(const Object& object, FourCC type, int nth) {
    const Group group = ofType(object, type);
    if (nth < 0 || std::uint32_t(nth) >= group.count) return std::nullopt;
    const std::uint32_t map = byType_[group.begin + std::uint32_t(nth)];
    lastNamed_ = map;
    return map;
  }
  // As Object::findVertexMap; at once when `name` is the very string of
  // the map that nth() gave last.
  std::optional<std::size_t> find(const Object& object, FourCC type, const char* name) {
    if (built_ && lastNamed_ != kNone) {
      const VertexMapDecl& decl = object.vertexMaps[lastNamed_];
      if (decl.type == type && decl.name.c_str() == name) return firstOfName_[lastNamed_];
    }
    return object.findVertexMap(type, name);
  }

 private:
  static constexpr std::uint32_t kNone = UINT32_MAX;
  struct Group {
    FourCC type = 0;
    std::uint32_t begin = 0;  // into byType_
    std::uint32_t count = 0;
  };

  void build(const Object& object);
  Group ofType(const Object& object, FourCC type) {
    if (!built_) build(object);
    if (type != last_.type || lastEmpty_) findGroup(type);
    return last_;
  }
  void findGroup(FourCC type);

  bool built_ = false;
  std::vector<std::uint32_t> byType_;       // map indices, by type, each type's in order
  std::vector<Group> groups_;               // by type, ascending
  std::vector<std::uint32_t> firstOfName_;  // per map: the first map of its type and name
  Group last_;                              // the group asked for last
  bool lastEmpty_ = true;                   // last_ was not looked up yet
  std::uint32_t lastNamed_ = kNone;
};

}  // namespace modhost
