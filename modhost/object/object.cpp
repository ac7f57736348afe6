#include "object/object.h"

#include <algorithm>

namespace modhost {

namespace {

// Grows `vector` to hold `more` further elements: exactly on the first
// call, by at least half its capacity after, so that many small additions
// stay linear.
template <typename Vector>
void reserveMore(Vector& vector, std::size_t more) {
  std::size_t wanted = vector.size() + more;
  if (wanted <= vector.capacity()) return;
  // With 10 elements in a capacity of 10, asking for one more reserves 15 rather than 11.
  if (!vector.empty()) wanted = std::max(wanted, vector.capacity() + vector.capacity() / 2);
  vector.reserve(wanted);
}

// FNV-1a over the type's and the name's bytes, never 0 in its high word.
std::uint32_t mapHash(FourCC type, std::string_view name) {
  std::uint32_t hash = 2166136261u;
  auto mix = [&hash](std::uint8_t byte) { hash = (hash ^ byte) * 16777619u; };
  for (int shift = 24; shift >= 0; shift -= 8) mix(std::uint8_t(type >> shift));
  for (char c : name) mix(std::uint8_t(c));
  return hash | 1u;
}

}  // namespace

std::string fourCCText(FourCC code) {
  std::string text(4, ' ');
  // The first character sits in the highest byte, so the shifts run 24, 16, 8, 0.
  for (int i = 0; i < 4; ++i) text[std::size_t(i)] = char((code >> (24 - 8 * i)) & 0xFF);
  return text;
}

const std::string* PolygonTagColumn::tagOf(std::size_t polygon) const {
  if (polygon >= tagOfPolygon.size() || tagOfPolygon[polygon] == kNoTag) return nullptr;
  return &strings[std::size_t(tagOfPolygon[polygon])];
}

void PolygonTagColumn::set(std::size_t polygon, const std::string& text) {
  // Polygons skipped over by the growth are marked untagged.
  if (polygon >= tagOfPolygon.size()) tagOfPolygon.resize(polygon + 1, kNoTag);
  std::size_t index = 0;
  while (index < strings.size() && strings[index] != text) ++index;
  if (index == strings.size()) strings.push_back(text);
  tagOfPolygon[polygon] = std::int32_t(index);
}

std::uint32_t Layer::addPoint(const Position& position, bool selected) {
  positions_.push_back(position);
  pointSelected_.push_back(selected ? 1 : 0);
  return std::uint32_t(positions_.size() - 1);
}

void Layer::reservePoints(std::size_t more) {
  reserveMore(positions_, more);
  reserveMore(pointSelected_, more);
}

std::span<Position> Layer::appendPoints(std::size_t count) {
  const std::size_t first = positions_.size();
  positions_.resize(first + count);
  pointSelected_.resize(first + count);  // a flat array's resize writes nothing
  std::fill(pointSelected_.begin() + std::ptrdiff_t(first), pointSelected_.end(), 0);
  return {positions_.data() + first, count};
}

Layer::PolygonRoom Layer::polygonRoom(std::size_t polygons, std::size_t vertices) {
  const std::size_t firstPolygon = types_.size(), firstVertex = vertices_.size();
  // The resizes leave the new elements unwritten. Until keepPolygons is called, polygonCount()
  // includes the whole room while the selection array has not grown, so nothing else should read
  // or add polygons in between.
  vertices_.resize(firstVertex + vertices);
  starts_.resize(firstPolygon + 1 + polygons);
  types_.resize(firstPolygon + polygons);
  return {vertices_.data() + firstVertex, starts_.data() + firstPolygon + 1,
          types_.data() + firstPolygon, firstPolygon, firstVertex};
}

void Layer::keepPolygons(const PolygonRoom& room, std::size_t polygons, std::size_t vertices) {
  vertices_.resize(room.firstVertex + vertices);
  starts_.resize(room.firstPolygon + 1 + polygons);
  types_.resize(room.firstPolygon + polygons);
  const std::size_t selectedFrom = polygonSelected_.size();
  polygonSelected_.resize(room.firstPolygon + polygons);  // a flat array's resize writes nothing
  if (polygonSelected_.size() > selectedFrom)
    std::fill(polygonSelected_.begin() + std::ptrdiff_t(selectedFrom), polygonSelected_.end(), 0);
}

std::uint32_t Layer::addPolygon(FourCC type, std::span<const std::uint32_t> points, bool selected) {
  vertices_.insert(vertices_.end(), points.begin(), points.end());
  // Each offset is the end of one polygon and the start of the next: from the initial 0, a
  // triangle and a quad give 0, 3, 7.
  starts_.push_back(std::uint32_t(vertices_.size()));
  types_.push_back(type);
  polygonSelected_.push_back(selected ? 1 : 0);
  return std::uint32_t(types_.size() - 1);
}

void Layer::truncatePolygons(std::size_t count) {
  if (count >= polygonCount()) return;
  // The start of the first dropped polygon is the number of vertices to keep. With offsets 0, 3,
  // 7, 10 and a count of 2, seven vertices and three offsets remain.
  vertices_.resize(starts_[count]);
  starts_.resize(count + 1);
  types_.resize(count);
  polygonSelected_.resize(count);
}

void Layer::reservePolygons(std::size_t more, std::size_t moreVertices) {
  reserveMore(vertices_, moreVertices);
  reserveMore(starts_, more);
  reserveMore(types_, more);
  reserveMore(polygonSelected_, more);
}

void Layer::selectAllPoints(bool selected) {
  std::fill(pointSelected_.begin(), pointSelected_.end(), selected ? 1 : 0);
}

void Layer::selectAllPolygons(bool selected) {
  std::fill(polygonSelected_.begin(), polygonSelected_.end(), selected ? 1 : 0);
}

void Layer::copySelection(const Layer& from) {
  std::copy(from.pointSelected_.begin(), from.pointSelected_.end(), pointSelected_.begin());
  std::copy(from.polygonSelected_.begin(), from.polygonSelected_.end(), polygonSelected_.begin());
}

std::size_t Layer::selectedPoints() const {
  return std::size_t(std::count(pointSelected_.begin(), pointSelected_.end(), 1));
}

std::size_t Layer::selectedPolygons() const {
  return std::size_t(std::count(polygonSelected_.begin(), polygonSelected_.end(), 1));
}

const PolygonTagColumn* Layer::tagColumn(FourCC type) const {
  for (const PolygonTagColumn& column : tags)
    if (column.type == type) return &column;
  return nullptr;
}

PolygonTagColumn& Layer::tagColumn(FourCC type) {
  for (PolygonTagColumn& column : tags)
    if (column.type == type) return column;
  // Adding a column can move the others, so references from earlier calls may no longer be valid.
  tags.push_back(PolygonTagColumn{type, {}, {}});
  return tags.back();
}

std::size_t Object::declareVertexMap(FourCC type, const std::string& name, int dimension) {
  // A map already declared keeps its dimension; the one passed in is then ignored.
  if (auto found = findVertexMap(type, name)) return *found;
  vertexMaps.push_back(VertexMapDecl{type, name, dimension});
  return vertexMaps.size() - 1;
}

void Object::insertMapSlot(std::uint64_t hash, std::size_t map) const {
  const std::size_t mask = mapSlots_.size() - 1;
  // The table size is a power of two, so the mask wraps the probe around. The search ends because
  // indexMaps leaves free slots.
  std::size_t slot = std::size_t(hash) & mask;
  while (mapSlots_[slot] != 0) slot = (slot + 1) & mask;
  mapSlots_[slot] = (hash << 32) | std::uint64_t(map + 1);
}

void Object::indexMaps() const {
  if (mapsIndexed_ > vertexMaps.size()) mapsIndexed_ = 0;  // maps were removed: afresh
  if (mapsIndexed_ == vertexMaps.size() && !mapSlots_.empty()) return;
  // At most three quarters full; grown by doubling, every map placed again.
  std::size_t wanted = 16;
  while (wanted / 4 * 3 < vertexMaps.size()) wanted *= 2;
  // Twelve maps fit 16 slots, and a thirteenth doubles the table to 32. A new size changes the
  // mask and thus the slots, so all maps are placed again; otherwise only the newly declared ones
  // are added.
  if (wanted != mapSlots_.size() || mapsIndexed_ == 0) {
    mapSlots_.assign(wanted, 0);
    mapsIndexed_ = 0;
  }
  for (; mapsIndexed_ < vertexMaps.size(); ++mapsIndexed_) {
    const VertexMapDecl& decl = vertexMaps[mapsIndexed_];
    insertMapSlot(mapHash(decl.type, decl.name), mapsIndexed_);
  }
}

std::optional<std::size_t> Object::findVertexMap(FourCC type, std::string_view name) const {
  // This may rewrite the mutable table even though the method is const, so simultaneous lookups on
  // one object need outside locking.
  indexMaps();
  const std::uint32_t hash = mapHash(type, name);
  const std::size_t mask = mapSlots_.size() - 1;
  for (std::size_t slot = hash & mask; mapSlots_[slot] != 0; slot = (slot + 1) & mask) {
    const std::uint64_t entry = mapSlots_[slot];
    // The stored hash rules out most other maps without touching their names; equal hashes are
    // still settled by comparing type and name.
    if (std::uint32_t(entry >> 32) != hash) continue;
    const std::size_t map = std::size_t(std::uint32_t(entry)) - 1;
    const VertexMapDecl& decl = vertexMaps[map];
    if (decl.type == type && decl.name == name) return map;
    if (mapHash(decl.type, decl.name) != hash) {  // changed in place: index them afresh
      // After a full rebuild the stored hashes match the declarations, so the repeated search does
      // not come back here.
      mapsIndexed_ = 0;
      return findVertexMap(type, name);
    }
  }
  return std::nullopt;
}

VertexMapValues& Object::mapValues(Layer& layer, std::size_t index) {
  // Growing the list can move the values of other maps, so references taken earlier from this
  // layer may become invalid.
  if (layer.maps.size() <= index) layer.maps.resize(index + 1);
  return layer.maps[index];
}

const VertexMapValues* Object::mapValuesIn(const Layer& layer, std::size_t index) {
  return index < layer.maps.size() ? &layer.maps[index] : nullptr;
}

std::optional<std::size_t> Object::layerByNumber(int number) const {
  // If several layers share a number, the first one is returned.
  for (std::size_t i = 0; i < layers.size(); ++i)
    if (layers[i].number == number) return i;
  return std::nullopt;
}

}  // namespace modhost
