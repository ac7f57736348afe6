/*
 * Assembles an Object step by step, with each call working on the layer added last, which
 * current() fetches. Points and polygons are appended to that layer; surface, part, tag and select
 * then apply to its newest polygon, so they must follow the polygon call they belong to. Vertex
 * map entries go through the object, which declares the map, and then into the values the current
 * layer holds for it.
 */
#include "object/object_builder.h"

#include <stdexcept>
#include <utility>

namespace modhost {

// Creates a layer only when there is none, so point() and polygon() work without a prior layer()
// call.
Layer& ObjectBuilder::current() {
  if (object_.layers.empty()) object_.layers.push_back(Layer{});
  return object_.layers.back();
}

ObjectBuilder& ObjectBuilder::layer(int number, const std::string& name) {
  Layer layer;
  layer.number = number;
  layer.name = name;
  object_.layers.push_back(std::move(layer));
  return *this;
}

std::uint32_t ObjectBuilder::point(float x, float y, float z, bool selected) {
  return current().addPoint(Position{x, y, z}, selected);
}

ObjectBuilder& ObjectBuilder::polygon(const std::vector<std::uint32_t>& points, FourCC type) {
  current().addPolygon(type, points);
  return *this;
}

ObjectBuilder& ObjectBuilder::surface(const std::string& name) { return tag(kSurf, name); }
ObjectBuilder& ObjectBuilder::part(const std::string& name) { return tag(kPart, name); }

ObjectBuilder& ObjectBuilder::tag(FourCC type, const std::string& text) {
  Layer& layer = current();
  PolygonTagColumn& column = layer.tagColumn(type);
  // Polygons added since this column was last used have no slot in it yet, so it is first grown to
  // the polygon count. With three polygons and only the third tagged, slots 0 and 1 get kNoTag and
  // slot 2 gets the text.
  column.tagOfPolygon.resize(layer.polygonCount(), PolygonTagColumn::kNoTag);
  column.set(layer.polygonCount() - 1, text);
  return *this;
}

ObjectBuilder& ObjectBuilder::select(bool selected) {
  Layer& layer = current();
  layer.setPolygonSelected(layer.polygonCount() - 1, selected);
  return *this;
}

// Only turns flags on; points not listed keep theirs. An index out of range throws midway, with
// the points listed before it already selected.
ObjectBuilder& ObjectBuilder::selectPoints(std::initializer_list<std::uint32_t> points) {
  Layer& layer = current();
  for (std::uint32_t point : points) {
    if (point >= layer.pointCount()) throw std::out_of_range("selectPoints: no such point");
    layer.setPointSelected(point, true);
  }
  return *this;
}

ObjectBuilder& ObjectBuilder::selectPolygons(std::initializer_list<std::uint32_t> polygons) {
  Layer& layer = current();
  for (std::uint32_t polygon : polygons) {
    if (polygon >= layer.polygonCount()) throw std::out_of_range("selectPolygons: no such polygon");
    layer.setPolygonSelected(polygon, true);
  }
  return *this;
}

ObjectBuilder& ObjectBuilder::selectionSet(const std::string& name,
                                           const std::vector<std::uint32_t>& points) {
  std::size_t map = object_.declareVertexMap(kPick, name, 0);
  VertexMapValues& values = object_.mapValues(current(), map);
  // Dimension 0 means an entry has no floats: being in the map is all it says, hence the null
  // value.
  for (std::uint32_t point : points) values.set(point, nullptr, 0);
  return *this;
}

ObjectBuilder& ObjectBuilder::vertexMapValue(FourCC type, const std::string& name,
                                             std::uint32_t point, const std::vector<float>& value) {
  // The length of `value` serves as the map's dimension both here and in set(), so the two agree.
  std::size_t map = object_.declareVertexMap(type, name, int(value.size()));
  object_.mapValues(current(), map).set(point, value.data(), int(value.size()));
  return *this;
}

}  // namespace modhost
