// The host's in-memory object: layers of points and polygons, polygon tags
// of any type, and vertex maps of any type and dimension. A selection flag
// sits on every point and polygon. Indices are layer-local and 0-based.
//
// The layout is flat, so that a million polygons cost a few arrays and no
// allocation each: a layer's points are one array of positions, its
// polygons one array of point indices cut by offsets, and each polygon's
// type, tags and selection flag sit in arrays indexed by the polygon.
//
//   for (std::size_t i = 0; i < layer.polygonCount(); ++i)
//     for (std::uint32_t point : layer.polygonPoints(i))
//       draw(layer.position(point), layer.polygonSelected(i));
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "object/array_allocator.h"
#include "object/vertex_map_values.h"
#include "quorlex/four_char_code.h"

namespace modhost {

using FourCC = std::uint32_t;
using Position = std::array<float, 3>;

// The interface's four-character codes, under the object model's names.
constexpr FourCC fourCC(const char (&text)[5]) { return quorlex::fourCharCode(text); }
std::string fourCCText(FourCC code);

inline constexpr FourCC kFace = fourCC("FACE");
inline constexpr FourCC kSurf = quorlex::kSurfaceTag;
inline constexpr FourCC kPart = quorlex::kPartTag;
inline constexpr FourCC kPick = quorlex::kSelectionSetMap;

// The tags of one type on the polygons of a layer: per polygon an index into
// `strings`, or kNoTag.
struct PolygonTagColumn {
  static constexpr std::int32_t kNoTag = -1;
  FourCC type = 0;
  std::vector<std::string> strings;
  FlatArray<std::int32_t> tagOfPolygon;  // sized to the layer's polygon count

  const std::string* tagOf(std::size_t polygon) const;
  // Tags `polygon` with `text`, a string added on first use (a linear
  // search: for building objects in code, not for reading files).
  void set(std::size_t polygon, const std::string& text);
};

// A vertex map's declaration is object-wide (type and name); its values are
// per layer. A map of dimension 0 (a PICK selection set) holds membership
// only.
struct VertexMapDecl {
  VertexMapDecl() = default;
  VertexMapDecl(FourCC type, std::string name, int dimension)
      : type(type), dimension(dimension), name(std::move(name)) {}

  FourCC type = 0;
  int dimension = 0;  // beside the type: 40 bytes a map, not 48
  std::string name;
};

// LAYR flags: bit 0 marks a hidden layer.
inline constexpr std::uint16_t kLayerHidden = 0x1;

class Layer {
 public:
  int number = 0;
  std::string name;
  std::uint16_t flags = 0;
  std::optional<int> parent;
  Position pivot{};
  std::vector<PolygonTagColumn> tags;  // one column per tag type
  std::vector<VertexMapValues> maps;   // by Object::vertexMaps index; may be shorter

  // Points.
  std::size_t pointCount() const { return positions_.size(); }
  std::span<const Position> positions() const { return positions_; }
  const Position& position(std::size_t point) const { return positions_[point]; }
  std::uint32_t addPoint(const Position& position, bool selected = false);
  void setPosition(std::size_t point, const Position& position) { positions_[point] = position; }
  // Room for `more` points past the current ones, growing geometrically.
  void reservePoints(std::size_t more);
  // For readers: `count` more unselected points, whose positions are to be
  // written in place.
  std::span<Position> appendPoints(std::size_t count);

  // Polygons: polygon i uses vertices()[polygonStarts()[i] ..
  // polygonStarts()[i + 1]), point indices into this layer, in order.
  std::size_t polygonCount() const { return types_.size(); }
  std::span<const std::uint32_t> polygonPoints(std::size_t polygon) const {
    return {vertices_.data() + starts_[polygon], vertices_.data() + starts_[polygon + 1]};
  }
  // The polygon's points, to change in place (their number stays).
  std::span<std::uint32_t> polygonPoints(std::size_t polygon) {
    return {vertices_.data() + starts_[polygon], vertices_.data() + starts_[polygon + 1]};
  }
  FourCC polygonType(std::size_t polygon) const { return types_[polygon]; }
  void setPolygonType(std::size_t polygon, FourCC type) { types_[polygon] = type; }
  // Keeps the first `count` polygons (no more than there are).
  void truncatePolygons(std::size_t count);
  std::span<const std::uint32_t> vertices() const { return vertices_; }
  std::span<const std::uint32_t> polygonStarts() const { return starts_; }  // polygonCount() + 1
  std::span<const FourCC> polygonTypes() const { return types_; }
  std::uint32_t addPolygon(FourCC type, std::span<const std::uint32_t> points,
                           bool selected = false);
  std::uint32_t addPolygon(FourCC type, std::initializer_list<std::uint32_t> points,
                           bool selected = false) {
    return addPolygon(type, std::span<const std::uint32_t>(points.begin(), points.size()),
                      selected);
  }
  // Room for `more` polygons of `moreVertices` vertices in all, growing
  // geometrically.
  void reservePolygons(std::size_t more, std::size_t moreVertices);

  // For readers that fill polygons in place: room for up to `polygons`
  // more polygons of `vertices` more vertices in all. Polygon k of the room
  // gets its type in types[k] and its points in vertices up to ends[k], an
  // index into the layer's vertices (counting from firstVertex); then
  // keepPolygons keeps the first `polygons` of them, `vertices` vertices in
  // all, and gives the rest back. Room never written costs no memory, so it
  // may be sized for the most a chunk could hold.
  struct PolygonRoom {
    std::uint32_t* vertices;
    std::uint32_t* ends;
    FourCC* types;
    std::size_t firstPolygon;
    std::size_t firstVertex;
  };
  PolygonRoom polygonRoom(std::size_t polygons, std::size_t vertices);
  void keepPolygons(const PolygonRoom& room, std::size_t polygons, std::size_t vertices);

  // Selection flags, 1 or 0 per element.
  bool pointSelected(std::size_t point) const { return pointSelected_[point] != 0; }
  bool polygonSelected(std::size_t polygon) const { return polygonSelected_[polygon] != 0; }
  void setPointSelected(std::size_t point, bool selected) {
    pointSelected_[point] = selected ? 1 : 0;
  }
  void setPolygonSelected(std::size_t polygon, bool selected) {
    polygonSelected_[polygon] = selected ? 1 : 0;
  }
  std::span<const std::uint8_t> pointSelection() const { return pointSelected_; }
  std::span<const std::uint8_t> polygonSelection() const { return polygonSelected_; }
  // The flags to set in place, 1 or 0 each (an index list marked at once).
  std::span<std::uint8_t> pointSelectionToWrite() { return pointSelected_; }
  std::span<std::uint8_t> polygonSelectionToWrite() { return polygonSelected_; }
  void selectAllPoints(bool selected);
  void selectAllPolygons(bool selected);
  // Every flag as `from` has it, a layer of as many points and polygons.
  void copySelection(const Layer& from);
  std::size_t selectedPoints() const;
  std::size_t selectedPolygons() const;

  const PolygonTagColumn* tagColumn(FourCC type) const;
  PolygonTagColumn& tagColumn(FourCC type);  // created on first use

 private:
  FlatArray<Position> positions_;
  FlatArray<std::uint8_t> pointSelected_;
  FlatArray<std::uint32_t> vertices_;
  FlatArray<std::uint32_t> starts_{0};
  FlatArray<FourCC> types_;
  FlatArray<std::uint8_t> polygonSelected_;
};

struct Object {
  std::vector<Layer> layers;
  std::vector<VertexMapDecl> vertexMaps;  // in declaration order

  // Index of the map of `type` and `name`, declared on first use.
  std::size_t declareVertexMap(FourCC type, const std::string& name, int dimension);
  // The first map of `type` and `name`; hashed, the name not copied.
  std::optional<std::size_t> findVertexMap(FourCC type, std::string_view name) const;
  // The layer's values for map `index` (its slot made on first use).
  VertexMapValues& mapValues(Layer& layer, std::size_t index);
  // The layer's values for map `index`, or null when it has none there.
  static const VertexMapValues* mapValuesIn(const Layer& layer, std::size_t index);
  // Index of the layer with this number, if any.
  std::optional<std::size_t> layerByNumber(int number) const;

 private:
  // An open-addressed table of the maps by (type, name): per slot the
  // key's hash (high word) and the map index + 1 (low word; 0: empty),
  // every map in declaration order, so that the first of a repeated one is
  // met first. Brought up to date with vertexMaps on use.
  void indexMaps() const;
  void insertMapSlot(std::uint64_t hash, std::size_t map) const;
  mutable std::vector<std::uint64_t> mapSlots_;
  mutable std::size_t mapsIndexed_ = 0;
};

}  // namespace modhost
