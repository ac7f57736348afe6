#include "object/object_builder.h"

#include <utility>

namespace modhost {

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
  Layer& layer = current();
  layer.points.push_back(Point{{x, y, z}, selected});
  return std::uint32_t(layer.points.size() - 1);
}

ObjectBuilder& ObjectBuilder::polygon(std::vector<std::uint32_t> points, FourCC type) {
  current().polygons.push_back(Polygon{type, std::move(points), false});
  return *this;
}

ObjectBuilder& ObjectBuilder::surface(const std::string& name) { return tag(kSurf, name); }
ObjectBuilder& ObjectBuilder::part(const std::string& name) { return tag(kPart, name); }

ObjectBuilder& ObjectBuilder::tag(FourCC type, const std::string& text) {
  Layer& layer = current();
  PolygonTagColumn& column = layer.tagColumn(type);
  column.tagOfPolygon.resize(layer.polygons.size(), PolygonTagColumn::kNoTag);
  column.set(layer.polygons.size() - 1, text);
  return *this;
}

ObjectBuilder& ObjectBuilder::select(bool selected) {
  current().polygons.back().selected = selected;
  return *this;
}

ObjectBuilder& ObjectBuilder::selectPoints(std::initializer_list<std::uint32_t> points) {
  for (std::uint32_t point : points) current().points.at(point).selected = true;
  return *this;
}

ObjectBuilder& ObjectBuilder::selectPolygons(std::initializer_list<std::uint32_t> polygons) {
  for (std::uint32_t polygon : polygons) current().polygons.at(polygon).selected = true;
  return *this;
}

ObjectBuilder& ObjectBuilder::selectionSet(const std::string& name,
                                           const std::vector<std::uint32_t>& points) {
  std::size_t map = object_.declareVertexMap(kPick, name, 0);
  Layer& layer = current();
  VertexMapValues& values = object_.mapValues(layer, map);
  for (std::uint32_t point : points) values.set(point, layer.points.size(), nullptr, 0);
  return *this;
}

ObjectBuilder& ObjectBuilder::vertexMapValue(FourCC type, const std::string& name,
                                             std::uint32_t point, const std::vector<float>& value) {
  std::size_t map = object_.declareVertexMap(type, name, int(value.size()));
  Layer& layer = current();
  object_.mapValues(layer, map).set(point, layer.points.size(), value.data(), int(value.size()));
  return *this;
}

}  // namespace modhost
