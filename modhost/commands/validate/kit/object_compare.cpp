#include "commands/validate/kit/object_compare.h"

#include <algorithm>
#include <cstring>

namespace modhost::validate {

namespace {

// Bit for bit, so that a NaN equals itself.
template <typename T>
bool sameBytes(std::span<const T> x, std::span<const T> y) {
  return x.size() == y.size() &&
         (x.empty() || std::memcmp(x.data(), y.data(), x.size_bytes()) == 0);
}

std::string layerName(std::size_t index) { return "layer " + std::to_string(index); }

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
    // Values compared bit for bit, so that a NaN equals itself.
    bool same =
        std::ranges::equal(x.points(), y.points()) && x.values().size() == y.values().size() &&
        (x.values().empty() ||
         std::memcmp(x.values().data(), y.values().data(), x.values().size() * sizeof(float)) == 0);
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
  if (a.pointCount() != b.pointCount())
    return where + ": " + std::to_string(a.pointCount()) + " points became " +
           std::to_string(b.pointCount());
  // Each array compared whole, as the run almost always leaves it; the
  // first difference is looked for only when there is one.
  if (!sameBytes(a.positions(), b.positions()))
    for (std::size_t i = 0; i < a.pointCount(); ++i)
      if (std::memcmp(a.position(i).data(), b.position(i).data(), sizeof(Position)) != 0)
        return where + ": point " + std::to_string(i) + " moved";
  if (a.polygonCount() != b.polygonCount())
    return where + ": " + std::to_string(a.polygonCount()) + " polygons became " +
           std::to_string(b.polygonCount());
  if (!sameBytes(a.polygonTypes(), b.polygonTypes()) ||
      !sameBytes(a.polygonStarts(), b.polygonStarts()) || !sameBytes(a.vertices(), b.vertices()))
    for (std::size_t i = 0; i < a.polygonCount(); ++i)
      if (a.polygonType(i) != b.polygonType(i) ||
          !std::ranges::equal(a.polygonPoints(i), b.polygonPoints(i)))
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
  return selectionDifference(expected, {}, 0, actual);
}

std::string selectionDifference(const Object& before, const std::vector<std::string>& commandsRun,
                                std::size_t foregroundLayer, const Object& actual) {
  bool pointsCleared = false, polygonsCleared = false;
  for (const std::string& command : commandsRun) {
    pointsCleared = pointsCleared || command == "SEL_POINT CLEAR";
    polygonsCleared = polygonsCleared || command == "SEL_POLYGON CLEAR";
  }
  for (std::size_t l = 0; l < before.layers.size() && l < actual.layers.size(); ++l) {
    const Layer& a = before.layers[l];
    const Layer& b = actual.layers[l];
    const bool clearedHere = l == foregroundLayer;
    // Most runs leave the selection as expected: compare the flags at once,
    // and look for the first difference only when there is one.
    auto same = [](std::span<const std::uint8_t> x, std::span<const std::uint8_t> y) {
      return x.size() == y.size() && (x.empty() || std::memcmp(x.data(), y.data(), x.size()) == 0);
    };
    if (!(clearedHere && (pointsCleared || polygonsCleared)) &&
        same(a.pointSelection(), b.pointSelection()) &&
        same(a.polygonSelection(), b.polygonSelection()))
      continue;
    for (std::size_t i = 0; i < a.pointCount() && i < b.pointCount(); ++i)
      if ((a.pointSelected(i) && !(clearedHere && pointsCleared)) != b.pointSelected(i))
        return layerName(l) + ": point " + std::to_string(i) +
               (b.pointSelected(i) ? " became selected" : " became deselected");
    for (std::size_t i = 0; i < a.polygonCount() && i < b.polygonCount(); ++i)
      if ((a.polygonSelected(i) && !(clearedHere && polygonsCleared)) != b.polygonSelected(i))
        return layerName(l) + ": polygon " + std::to_string(i) +
               (b.polygonSelected(i) ? " became selected" : " became deselected");
  }
  return "";
}

Object withCommandStrings(const Object& before, const std::vector<std::string>& commandsRun,
                          std::size_t foregroundLayer) {
  Object expected = before;
  if (foregroundLayer >= expected.layers.size()) return expected;
  Layer& layer = expected.layers[foregroundLayer];
  for (const std::string& command : commandsRun) {
    if (command == "SEL_POINT CLEAR") layer.selectAllPoints(false);
    if (command == "SEL_POLYGON CLEAR") layer.selectAllPolygons(false);
  }
  return expected;
}

Selection Selection::of(const Object& object) {
  Selection selection;
  for (const Layer& layer : object.layers) {
    std::span<const std::uint8_t> points = layer.pointSelection();
    std::span<const std::uint8_t> polygons = layer.polygonSelection();
    selection.points.emplace_back(points.begin(), points.end());
    selection.polygons.emplace_back(polygons.begin(), polygons.end());
  }
  return selection;
}

void Selection::applyTo(Object& object) const {
  for (std::size_t l = 0; l < object.layers.size() && l < points.size(); ++l) {
    Layer& layer = object.layers[l];
    for (std::size_t i = 0; i < layer.pointCount() && i < points[l].size(); ++i)
      layer.setPointSelected(i, points[l][i] != 0);
    for (std::size_t i = 0; i < layer.polygonCount() && i < polygons[l].size(); ++i)
      layer.setPolygonSelected(i, polygons[l][i] != 0);
  }
}

std::string outsideOf(const Object& initial, const Selection& full, const Object& actual) {
  if (!geometryDifference(initial, actual).empty()) return "the geometry changed";
  for (std::size_t l = 0; l < actual.layers.size() && l < initial.layers.size(); ++l) {
    const Layer& a = initial.layers[l];
    const Layer& x = actual.layers[l];
    const std::vector<std::uint8_t>& fullPoints = full.points.at(l);
    const std::vector<std::uint8_t>& fullPolygons = full.polygons.at(l);
    for (std::size_t i = 0; i < x.pointCount(); ++i)
      if (x.pointSelected(i) != a.pointSelected(i) && x.pointSelected(i) != (fullPoints.at(i) != 0))
        return layerName(l) + ": point " + std::to_string(i) +
               (x.pointSelected(i) ? " is selected" : " is deselected") +
               ", which neither the object nor a complete run has";
    for (std::size_t i = 0; i < x.polygonCount(); ++i)
      if (x.polygonSelected(i) != a.polygonSelected(i) &&
          x.polygonSelected(i) != (fullPolygons.at(i) != 0))
        return layerName(l) + ": polygon " + std::to_string(i) +
               (x.polygonSelected(i) ? " is selected" : " is deselected") +
               ", which neither the object nor a complete run has";
  }
  return "";
}

}  // namespace modhost::validate
