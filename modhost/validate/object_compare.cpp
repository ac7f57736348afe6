#include "validate/object_compare.h"

#include <cstring>

namespace modhost::validate {

namespace {

std::string layerName(std::size_t index) { return "layer " + std::to_string(index); }

// Columns are paired by position, so the same columns in another order count as a change.
std::string tagsDifference(const Layer& a, const Layer& b, const std::string& where) {
  if (a.tags.size() != b.tags.size()) return where + ": the tag types changed";
  for (std::size_t c = 0; c < a.tags.size(); ++c) {
    const PolygonTagColumn& x = a.tags[c];
    const PolygonTagColumn& y = b.tags[c];
    if (x.type != y.type || x.strings != y.strings || x.tagOfPolygon != y.tagOfPolygon)
      return where + ": the " + fourCCText(x.type) + " tags changed";
  }
  return "";
}

std::string mapsDifference(const Object& before, const Layer& a, const Layer& b,
                           const std::string& where) {
  if (a.maps.size() != b.maps.size()) return where + ": the vertex maps changed";
  for (std::size_t m = 0; m < a.maps.size(); ++m) {
    const VertexMapValues& x = a.maps[m];
    const VertexMapValues& y = b.maps[m];
    bool same = x.entries == y.entries && x.entryOfPoint == y.entryOfPoint &&
                x.values.size() == y.values.size() &&
                (x.values.empty() || std::memcmp(x.values.data(), y.values.data(),
                                                 x.values.size() * sizeof(float)) == 0);
    if (!same) {
      std::string name = m < before.vertexMaps.size() ? before.vertexMaps[m].name : "?";
      return where + ": the values of vertex map \"" + name + "\" changed";
    }
  }
  return "";
}

std::string layerDifference(const Object& object, const Layer& a, const Layer& b,
                            const std::string& where) {
  if (a.number != b.number || a.name != b.name || a.flags != b.flags || a.parent != b.parent ||
      std::memcmp(a.pivot.data(), b.pivot.data(), sizeof a.pivot) != 0)
    return where + ": its number, name, flags, parent or pivot changed";
  if (a.points.size() != b.points.size())
    return where + ": " + std::to_string(a.points.size()) + " points became " +
           std::to_string(b.points.size());
  for (std::size_t i = 0; i < a.points.size(); ++i)
    if (std::memcmp(a.points[i].position.data(), b.points[i].position.data(),
                    sizeof a.points[i].position) != 0)
      return where + ": point " + std::to_string(i) + " moved";
  if (a.polygons.size() != b.polygons.size())
    return where + ": " + std::to_string(a.polygons.size()) + " polygons became " +
           std::to_string(b.polygons.size());
  for (std::size_t i = 0; i < a.polygons.size(); ++i)
    if (a.polygons[i].type != b.polygons[i].type || a.polygons[i].points != b.polygons[i].points)
      return where + ": polygon " + std::to_string(i) + " changed";
  std::string tags = tagsDifference(a, b, where);
  if (!tags.empty()) return tags;
  return mapsDifference(object, a, b, where);
}

}  // namespace

std::string geometryDifference(const Object& before, const Object& after) {
  if (before.layers.size() != after.layers.size()) return "the number of layers changed";
  if (before.vertexMaps.size() != after.vertexMaps.size())
    return "vertex maps were declared or removed";
  // The declarations are matched before any layer is looked at, so a redeclared map is reported as
  // such and not as changed values.
  for (std::size_t m = 0; m < before.vertexMaps.size(); ++m) {
    const VertexMapDecl& x = before.vertexMaps[m];
    const VertexMapDecl& y = after.vertexMaps[m];
    if (x.type != y.type || x.name != y.name || x.dimension != y.dimension)
      return "vertex map " + std::to_string(m) + " was redeclared";
  }
  for (std::size_t l = 0; l < before.layers.size(); ++l) {
    std::string difference =
        layerDifference(before, before.layers[l], after.layers[l], layerName(l));
    if (!difference.empty()) return difference;
  }
  return "";
}

std::string selectionDifference(const Object& expected, const Object& actual) {
  for (std::size_t l = 0; l < expected.layers.size() && l < actual.layers.size(); ++l) {
    const Layer& a = expected.layers[l];
    const Layer& b = actual.layers[l];
    for (std::size_t i = 0; i < a.points.size() && i < b.points.size(); ++i)
      if (a.points[i].selected != b.points[i].selected)
        return layerName(l) + ": point " + std::to_string(i) +
               (b.points[i].selected ? " became selected" : " became deselected");
    for (std::size_t i = 0; i < a.polygons.size() && i < b.polygons.size(); ++i)
      if (a.polygons[i].selected != b.polygons[i].selected)
        return layerName(l) + ": polygon " + std::to_string(i) +
               (b.polygons[i].selected ? " became selected" : " became deselected");
  }
  return "";
}

Object withCommandStrings(const Object& before, const std::vector<std::string>& commandsRun,
                          std::size_t foregroundLayer) {
  Object expected = before;
  if (foregroundLayer >= expected.layers.size()) return expected;
  Layer& layer = expected.layers[foregroundLayer];
  for (const std::string& command : commandsRun) {
    if (command == "SEL_POINT CLEAR")
      for (Point& point : layer.points) point.selected = false;
    if (command == "SEL_POLYGON CLEAR")
      for (Polygon& polygon : layer.polygons) polygon.selected = false;
  }
  return expected;
}

std::string outsideOf(const Object& initial, const Object& full, const Object& actual) {
  if (!geometryDifference(initial, actual).empty() || !geometryDifference(initial, full).empty())
    return "the geometry changed";
  for (std::size_t l = 0; l < actual.layers.size(); ++l) {
    const Layer& a = initial.layers[l];
    const Layer& f = full.layers[l];
    const Layer& x = actual.layers[l];
    for (std::size_t i = 0; i < x.points.size(); ++i)
      if (x.points[i].selected != a.points[i].selected &&
          x.points[i].selected != f.points[i].selected)
        return layerName(l) + ": point " + std::to_string(i) +
               (x.points[i].selected ? " is selected" : " is deselected") +
               ", which neither the object nor a complete run has";
    for (std::size_t i = 0; i < x.polygons.size(); ++i)
      if (x.polygons[i].selected != a.polygons[i].selected &&
          x.polygons[i].selected != f.polygons[i].selected)
        return layerName(l) + ": polygon " + std::to_string(i) +
               (x.polygons[i].selected ? " is selected" : " is deselected") +
               ", which neither the object nor a complete run has";
  }
  return "";
}

}  // namespace modhost::validate
