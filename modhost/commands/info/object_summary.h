// What `modhost info` reports about an object: per layer the counts of
// points and of polygons by type, the surfaces and parts with their polygon
// counts, the vertex maps and the selection sets with their point counts.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "object/object.h"

namespace modhost::cli {

// A name with a count, in order of first appearance.
using NamedCount = std::pair<std::string, std::size_t>;
// The same with the object's own name, which outlives the summary: there
// may be one for each of hundreds of thousands of maps.
using NamedCountView = std::pair<std::string_view, std::size_t>;

// A map type's four characters, e.g. "TXUV", held in place: an object may
// hold hundreds of thousands of maps.
struct TypeText {
  std::array<char, 4> text{};
  operator std::string_view() const { return {text.data(), text.size()}; }
  friend bool operator==(const TypeText& type, std::string_view other) {
    return std::string_view(type) == other;
  }
};

struct VertexMapSummary {
  TypeText type;
  int dimension = 0;
  std::string_view name;  // the object's, which outlives the summary
  std::size_t entries = 0;
};

struct LayerSummary {
  int number = 0;
  std::string name;
  std::optional<int> parent;
  bool hidden = false;  // LAYR flag bit 0
  std::size_t points = 0;
  std::size_t polygons = 0;
  std::vector<NamedCount> polygonTypes;  // by type code, in order of first appearance
  std::vector<NamedCount> surfaces;      // polygons per SURF tag
  std::size_t withoutSurface = 0;
  std::vector<NamedCount> parts;  // polygons per PART tag
  std::size_t withoutPart = 0;
  std::vector<VertexMapSummary> vertexMaps;   // the maps with entries in this layer
  std::vector<NamedCountView> selectionSets;  // PICK maps: points per set
};

std::vector<LayerSummary> summarize(const Object& object);

}  // namespace modhost::cli
