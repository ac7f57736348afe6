#include "commands/info/object_summary.h"

#include <algorithm>
#include <unordered_map>

namespace modhost::cli {

namespace {

// Counts by name in order of first appearance; hashed, so that tens of
// thousands of names cost no more than a few.
class Tally {
 public:
  explicit Tally(std::vector<NamedCount>& counts) : counts_(counts) {}
  void add(const std::string& name, std::size_t count = 1) {
    auto [found, added] = index_.emplace(name, counts_.size());
    if (added) counts_.emplace_back(name, 0);
    counts_[found->second].second += count;
  }

 private:
  std::vector<NamedCount>& counts_;
  std::unordered_map<std::string, std::size_t> index_;
};

// Tags are compared by string: a file may list one name twice.
void countTags(const Layer& layer, FourCC type, std::vector<NamedCount>& counts,
               std::size_t& untagged) {
  const PolygonTagColumn* column = layer.tagColumn(type);
  if (column == nullptr) {
    untagged += layer.polygonCount();
    return;
  }
  std::vector<std::size_t> perString(column->strings.size(), 0);
  for (std::size_t i = 0; i < layer.polygonCount(); ++i) {
    std::int32_t string =
        i < column->tagOfPolygon.size() ? column->tagOfPolygon[i] : PolygonTagColumn::kNoTag;
    if (string == PolygonTagColumn::kNoTag)
      ++untagged;
    else
      ++perString[std::size_t(string)];
  }
  // In order of first appearance among the polygons, as before.
  Tally tally(counts);
  std::vector<bool> listed(column->strings.size(), false);
  std::size_t unlisted = 0;  // strings used but not yet listed
  for (std::size_t count : perString) unlisted += count > 0;
  for (std::size_t i = 0;
       unlisted > 0 && i < layer.polygonCount() && i < column->tagOfPolygon.size(); ++i) {
    std::int32_t string = column->tagOfPolygon[i];
    if (string == PolygonTagColumn::kNoTag || listed[std::size_t(string)]) continue;
    listed[std::size_t(string)] = true;
    --unlisted;
    tally.add(column->strings[std::size_t(string)], perString[std::size_t(string)]);
  }
}

// Polygon types in order of first appearance.
void countTypes(const Layer& layer, std::vector<NamedCount>& counts) {
  std::unordered_map<FourCC, std::size_t> index;
  // Most polygons share their neighbour's type: that needs no look-up.
  FourCC lastType = 0;
  std::size_t* lastCount = nullptr;
  for (FourCC type : layer.polygonTypes()) {
    if (lastCount == nullptr || type != lastType) {
      auto [found, added] = index.emplace(type, counts.size());
      if (added) counts.emplace_back(fourCCText(type), 0);
      lastType = type;
      lastCount = &counts[found->second].second;
    }
    ++*lastCount;
  }
}

TypeText typeText(FourCC code) {
  TypeText type;
  for (int i = 0; i < 4; ++i) type.text[std::size_t(i)] = char((code >> (24 - 8 * i)) & 0xFF);
  return type;
}

}  // namespace

std::vector<LayerSummary> summarize(const Object& object) {
  std::vector<LayerSummary> layers;
  for (const Layer& layer : object.layers) {
    LayerSummary summary;
    summary.number = layer.number;
    summary.name = layer.name;
    summary.parent = layer.parent;
    summary.hidden = (layer.flags & kLayerHidden) != 0;
    summary.points = layer.pointCount();
    summary.polygons = layer.polygonCount();
    countTypes(layer, summary.polygonTypes);
    countTags(layer, kSurf, summary.surfaces, summary.withoutSurface);
    countTags(layer, kPart, summary.parts, summary.withoutPart);
    // Sized once: an object may hold hundreds of thousands of maps.
    const std::size_t maps = std::min(object.vertexMaps.size(), layer.maps.size());
    std::size_t withEntries = 0, sets = 0;
    for (std::size_t m = 0; m < maps; ++m) {
      if (layer.maps[m].empty()) continue;
      ++withEntries;
      sets += object.vertexMaps[m].type == kPick;
    }
    summary.vertexMaps.reserve(withEntries);
    summary.selectionSets.reserve(sets);
    for (std::size_t m = 0; m < maps; ++m) {
      const VertexMapDecl& decl = object.vertexMaps[m];
      const VertexMapValues& values = layer.maps[m];
      if (values.empty()) continue;
      summary.vertexMaps.push_back(
          {typeText(decl.type), decl.dimension, decl.name, values.entries()});
      if (decl.type == kPick) summary.selectionSets.emplace_back(decl.name, values.entries());
    }
    layers.push_back(std::move(summary));
  }
  return layers;
}

}  // namespace modhost::cli
