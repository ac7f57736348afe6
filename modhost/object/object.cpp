#include "object/object.h"

namespace modhost {

std::string fourCCText(FourCC code) {
  std::string text(4, ' ');
  for (int i = 0; i < 4; ++i) text[std::size_t(i)] = char((code >> (24 - 8 * i)) & 0xFF);
  return text;
}

const std::string* PolygonTagColumn::tagOf(std::size_t polygon) const {
  if (polygon >= tagOfPolygon.size() || tagOfPolygon[polygon] == kNoTag) return nullptr;
  return &strings[std::size_t(tagOfPolygon[polygon])];
}

void PolygonTagColumn::set(std::size_t polygon, const std::string& text) {
  if (polygon >= tagOfPolygon.size()) tagOfPolygon.resize(polygon + 1, kNoTag);
  std::size_t index = 0;
  while (index < strings.size() && strings[index] != text) ++index;
  if (index == strings.size()) strings.push_back(text);
  tagOfPolygon[polygon] = std::int32_t(index);
}

void VertexMapValues::set(std::size_t point, std::size_t pointCount, const float* value,
                          int dimension) {
  if (entryOfPoint.size() < pointCount) entryOfPoint.resize(pointCount, kNoEntry);
  if (point >= entryOfPoint.size()) entryOfPoint.resize(point + 1, kNoEntry);
  std::size_t dims = std::size_t(dimension > 0 ? dimension : 0);
  if (entryOfPoint[point] == kNoEntry) {
    entryOfPoint[point] = std::int32_t(entries++);
    values.resize(values.size() + dims);
  }
  std::size_t base = std::size_t(entryOfPoint[point]) * dims;
  for (std::size_t i = 0; i < dims; ++i) values[base + i] = value != nullptr ? value[i] : 0.0f;
}

const PolygonTagColumn* Layer::tagColumn(FourCC type) const {
  for (const PolygonTagColumn& column : tags)
    if (column.type == type) return &column;
  return nullptr;
}

PolygonTagColumn& Layer::tagColumn(FourCC type) {
  for (PolygonTagColumn& column : tags)
    if (column.type == type) return column;
  tags.push_back(PolygonTagColumn{type, {}, {}});
  return tags.back();
}

std::size_t Layer::selectedPoints() const {
  std::size_t count = 0;
  for (const Point& point : points) count += point.selected ? 1 : 0;
  return count;
}

std::size_t Layer::selectedPolygons() const {
  std::size_t count = 0;
  for (const Polygon& polygon : polygons) count += polygon.selected ? 1 : 0;
  return count;
}

std::size_t Object::declareVertexMap(FourCC type, const std::string& name, int dimension) {
  if (auto found = findVertexMap(type, name)) return *found;
  vertexMaps.push_back(VertexMapDecl{type, name, dimension});
  return vertexMaps.size() - 1;
}

std::optional<std::size_t> Object::findVertexMap(FourCC type, const std::string& name) const {
  for (std::size_t i = 0; i < vertexMaps.size(); ++i)
    if (vertexMaps[i].type == type && vertexMaps[i].name == name) return i;
  return std::nullopt;
}

VertexMapValues& Object::mapValues(Layer& layer, std::size_t index) {
  if (layer.maps.size() < vertexMaps.size()) layer.maps.resize(vertexMaps.size());
  return layer.maps[index];
}

std::optional<std::size_t> Object::layerByNumber(int number) const {
  for (std::size_t i = 0; i < layers.size(); ++i)
    if (layers[i].number == number) return i;
  return std::nullopt;
}

}  // namespace modhost
