// The host's in-memory object: layers of points and polygons, polygon tags
// of any type, and vertex maps of any type and dimension. A selection flag
// sits on every point and polygon. Indices are layer-local and 0-based.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "quorlex/four_char_code.h"

namespace modhost {

using FourCC = std::uint32_t;

// The interface's four-character codes, under the object model's names.
constexpr FourCC fourCC(const char (&text)[5]) { return quorlex::fourCharCode(text); }
std::string fourCCText(FourCC code);

inline constexpr FourCC kFace = fourCC("FACE");
inline constexpr FourCC kSurf = quorlex::kSurfaceTag;
inline constexpr FourCC kPart = quorlex::kPartTag;
inline constexpr FourCC kPick = quorlex::kSelectionSetMap;

struct Point {
  std::array<float, 3> position{};
  bool selected = false;
};

struct Polygon {
  FourCC type = kFace;
  std::vector<std::uint32_t> points;  // indices into the layer's points, in order
  bool selected = false;
};

// The tags of one type on the polygons of a layer: per polygon an index into
// `strings`, or kNoTag.
struct PolygonTagColumn {
  static constexpr std::int32_t kNoTag = -1;
  FourCC type = 0;
  std::vector<std::string> strings;
  std::vector<std::int32_t> tagOfPolygon;  // sized to the layer's polygon count

  const std::string* tagOf(std::size_t polygon) const;
  void set(std::size_t polygon, const std::string& text);
};

// A vertex map's declaration is object-wide (type and name); its values are
// per layer. A map of dimension 0 (a PICK selection set) holds membership
// only.
struct VertexMapDecl {
  FourCC type = 0;
  std::string name;
  int dimension = 0;
};

struct VertexMapValues {
  static constexpr std::int32_t kNoEntry = -1;
  std::vector<std::int32_t> entryOfPoint;  // per point of the layer, or empty
  std::vector<float> values;               // dimension floats per entry
  std::uint32_t entries = 0;

  bool has(std::size_t point) const {
    return point < entryOfPoint.size() && entryOfPoint[point] != kNoEntry;
  }
  void set(std::size_t point, std::size_t pointCount, const float* value, int dimension);
};

// LAYR flags: bit 0 marks a hidden layer.
inline constexpr std::uint16_t kLayerHidden = 0x1;

struct Layer {
  int number = 0;
  std::string name;
  std::uint16_t flags = 0;
  std::optional<int> parent;
  std::array<float, 3> pivot{};
  std::vector<Point> points;
  std::vector<Polygon> polygons;
  std::vector<PolygonTagColumn> tags;  // one column per tag type
  std::vector<VertexMapValues> maps;   // parallel to Object::vertexMaps

  const PolygonTagColumn* tagColumn(FourCC type) const;
  PolygonTagColumn& tagColumn(FourCC type);  // created on first use
  std::size_t selectedPoints() const;
  std::size_t selectedPolygons() const;
};

struct Object {
  std::vector<Layer> layers;
  std::vector<VertexMapDecl> vertexMaps;  // in declaration order

  // Index of the map of `type` and `name`, declared on first use.
  std::size_t declareVertexMap(FourCC type, const std::string& name, int dimension);
  std::optional<std::size_t> findVertexMap(FourCC type, const std::string& name) const;
  // The layer's values for map `index` (sized on first use).
  VertexMapValues& mapValues(Layer& layer, std::size_t index);
  // Index of the layer with this number, if any.
  std::optional<std::size_t> layerByNumber(int number) const;
};

}  // namespace modhost
