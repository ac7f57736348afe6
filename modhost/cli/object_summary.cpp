#include "cli/object_summary.h"

namespace modhost::cli {

namespace {

void addTo(std::vector<NamedCount>& counts, const std::string& name) {
  for (NamedCount& entry : counts)
    if (entry.first == name) {
      ++entry.second;
      return;
    }
  counts.emplace_back(name, 1);
}

// Tags are compared by string: a file may list one name twice.
void countTags(const Layer& layer, FourCC type, std::vector<NamedCount>& counts,
               std::size_t& untagged) {
  const PolygonTagColumn* column = layer.tagColumn(type);
  for (std::size_t i = 0; i < layer.polygons.size(); ++i) {
    const std::string* tag = column != nullptr ? column->tagOf(i) : nullptr;
    if (tag != nullptr)
      addTo(counts, *tag);
    else
      ++untagged;
  }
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
    summary.points = layer.points.size();
    summary.polygons = layer.polygons.size();
    for (const Polygon& polygon : layer.polygons)
      addTo(summary.polygonTypes, fourCCText(polygon.type));
    countTags(layer, kSurf, summary.surfaces, summary.withoutSurface);
    countTags(layer, kPart, summary.parts, summary.withoutPart);
    for (std::size_t m = 0; m < object.vertexMaps.size() && m < layer.maps.size(); ++m) {
      const VertexMapDecl& decl = object.vertexMaps[m];
      const VertexMapValues& values = layer.maps[m];
      if (values.entries == 0) continue;
      summary.vertexMaps.push_back(
          {fourCCText(decl.type), decl.name, decl.dimension, values.entries});
      if (decl.type != kPick) continue;
      std::size_t members = 0;
      for (std::size_t p = 0; p < layer.points.size(); ++p) members += values.has(p) ? 1 : 0;
      summary.selectionSets.emplace_back(decl.name, members);
    }
    layers.push_back(std::move(summary));
  }
  return layers;
}

}  // namespace modhost::cli
