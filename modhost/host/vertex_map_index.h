// The object's vertex maps by type, and the answer to a by-name lookup of
// the name handed out last, for the selection-set command's per-pair calls
// (vertexMapName then selectVertexMap by that name). Built on first use in
// an activation: the maps do not change during one.
//
// Flat: the maps' indices grouped by type (4 bytes a map), the types sorted
// with where their group starts, and per map its name and the first map of
// its type and name. The type asked last is kept, so that a module asking
// for the maps of one type over and over pays no search.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "object/object.h"

namespace modhost {

class VertexMapIndex {
 public:
  void reset() {
    built_ = false;
    lastEmpty_ = true;
    lastName_ = nullptr;
  }

  int count(const Object& object, FourCC type) { return int(ofType(object, type).count); }
  // The name of the `nth` map of `type` in declaration order (null: none):
  // a few loads when `type` is the one asked last.
  const char* nameOf(const Object& object, FourCC type, int nth) {
    if (type != last_.type || lastEmpty_) {
      if (!built_) build(object);
      findGroup(type);
    }
    if (std::uint32_t(nth) >= last_.count) return nullptr;
    const std::uint32_t map = byType_[last_.begin + std::uint32_t(nth)];
    lastNamed_ = map;
    lastNamedType_ = type;
    lastName_ = names_[map];
    return lastName_;
  }
  // nameOf without building or searching: false when `type` is not the
  // type asked last or there is no `nth` map of it.
  bool nameAtOnce(FourCC type, int nth, const char*& name) {
    if (type != last_.type || lastEmpty_ || std::uint32_t(nth) >= last_.count) return false;
    const std::uint32_t map = byType_[last_.begin + std::uint32_t(nth)];
    lastNamed_ = map;
    lastNamedType_ = type;
    name = lastName_ = names_[map];
    return true;
  }
  // The first map of `type` named `name` when `name` is the very string
  // that nameOf() gave last, for `type`; otherwise none, and
  // Object::findVertexMap answers.
  std::optional<std::size_t> lastNamed(FourCC type, const char* name) const {
    if (lastName_ == nullptr || name != lastName_ || type != lastNamedType_) return std::nullopt;
    return firstOfName_[lastNamed_];
  }

  // As Object::findVertexMap; at once for the name nameOf() gave last.
  std::optional<std::size_t> find(const Object& object, FourCC type, const char* name) const {
    if (auto last = lastNamed(type, name)) return last;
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
  std::vector<const char*> names_;          // per map: its name
  std::uint32_t lastNamed_ = kNone;
  const char* lastName_ = nullptr;  // the name of lastNamed_, null when none was given
  FourCC lastNamedType_ = 0;
};

}  // namespace modhost
