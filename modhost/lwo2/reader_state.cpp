#include "lwo2/reader_state.h"

#include <algorithm>
#include <utility>

#include "text/display_text.h"

namespace modhost::lwo2 {

Layer& ReaderState::layer() {
  // Goes past startLayer, so censusLayer_ stays 0, the census entry for data before the first
  // LAYR.
  if (object.layers.empty()) beginLayer(Layer{});
  return object.layers.back();
}

void ReaderState::startLayer(Layer layer) {
  // Entry 0 is kept for data before any LAYR, so the first LAYR takes entry 1 even when nothing
  // came before it.
  ++censusLayer_;
  beginLayer(std::move(layer));
}

void ReaderState::beginLayer(Layer layer) {
  object.layers.push_back(std::move(layer));
  // Indices in the new layer must not reach the old one's points or polygons; its chunks find none
  // present until it has its own.
  points = IndexBase{};
  polygons = IndexBase{};
  lookups_ = LayerLookups{};
  // A layer the census did not count gets zeros, which costs only the advance reservation.
  const LayerCensus counted =
      censusLayer_ < census_.layers.size() ? census_.layers[censusLayer_] : LayerCensus{};
  pointBytesLeft_ = counted.pointBytes;
  mapChunksLeftInLayer_ = counted.vertexMaps;
}

void ReaderState::setCensus(ChunkCensus census) {
  census_ = std::move(census);
  mapChunksLeft_ = census_.vertexMaps;
  // Needs at least one entry, which a ChunkCensus has from the start.
  const LayerCensus& first = census_.layers.front();
  pointBytesLeft_ = first.pointBytes;
  mapChunksLeftInLayer_ = first.vertexMaps;
}

std::size_t ReaderState::takePointBytes(std::size_t bytes) {
  // The implicit layer has to exist before anything is taken off, because making it later would
  // set the counters back to the census values.
  layer();
  // Never less than this chunk, so the subtraction cannot wrap. PNTS chunks of 1200 and 600 bytes
  // give 1800 at the first call and 600 at the second.
  const std::size_t left = std::max(pointBytesLeft_, bytes);
  pointBytesLeft_ = left - bytes;
  return left;
}

void ReaderState::takeVertexMapChunk() {
  layer();
  if (mapChunksLeftInLayer_ > 0) --mapChunksLeftInLayer_;
  if (mapChunksLeft_ > 0) --mapChunksLeft_;
}

void ReaderState::addTag(std::string_view text) {
  // emplace keeps an existing entry, so the tags A, B, A get the first indices 0, 1, 0.
  auto [found, added] = tagByString_.emplace(text, std::uint32_t(tags_.size()));
  (void)added;
  firstEqualTag_.push_back(found->second);
  tags_.push_back(text);
}

ChunkFault ReaderState::charge(std::size_t bytes) {
  // derivedBytes_ never exceeds the limit, so this subtraction cannot wrap, as a sum with a huge
  // `bytes` could. A refused charge leaves the total unchanged.
  if (bytes > tableByteLimit_ - derivedBytes_)
    return "the object's tables would exceed " + std::to_string(tableByteLimit_) + " bytes (" +
           std::to_string(object.layers.size()) + " layers, " +
           std::to_string(object.vertexMaps.size()) + " vertex maps); refusing to read further";
  derivedBytes_ += bytes;
  return std::nullopt;
}

ChunkFault ReaderState::tagColumn(FourCC type, std::size_t& column) {
  Layer& current = layer();
  auto found = lookups_.columnOfType.find(type);
  if (found == lookups_.columnOfType.end()) {
    if (auto fault = charge(sizeof(PolygonTagColumn))) return fault;
    current.tags.push_back(PolygonTagColumn{type, {}, {}});
    found = lookups_.columnOfType.emplace(type, current.tags.size() - 1).first;
  }
  column = found->second;
  return sizeColumn(current.tags[column], current.polygonCount());
}

ChunkFault ReaderState::sizeColumn(PolygonTagColumn& column, std::size_t polygons) {
  FlatArray<std::int32_t>& tagOfPolygon = column.tagOfPolygon;
  if (tagOfPolygon.size() >= polygons) return std::nullopt;
  if (auto fault = charge((polygons - tagOfPolygon.size()) * sizeof(std::int32_t))) return fault;
  // Each new entry written once, by one fill (a flat array's resize writes
  // nothing); a layer of many POLS chunks grows the column geometrically.
  const std::size_t from = tagOfPolygon.size();
  tagOfPolygon.resize(polygons);
  std::fill(tagOfPolygon.begin() + std::ptrdiff_t(from), tagOfPolygon.end(),
            PolygonTagColumn::kNoTag);
  return std::nullopt;
}

ChunkFault ReaderState::columnString(std::size_t column, bool indexesTags, std::uint16_t tag,
                                     std::int32_t& string) {
  // Equal TAGS strings share one key and so one string in the column. When indexesTags is set, the
  // caller must have checked `tag` against tagCount().
  std::uint32_t key = indexesTags ? firstEqualTag_[tag] : tag;
  // The column goes in the upper half, so the same tag in two columns stays apart: column 2 with
  // key 5 is 0x200000005.
  const std::uint64_t columnKey = (std::uint64_t(column) << 32) | key;
  // A PTAG gives most polygons in a row the same tag: that needs no look-up.
  if (lookups_.lastKey == columnKey) {
    string = lookups_.lastString;
    return std::nullopt;
  }
  auto found = lookups_.stringOfTag.find(columnKey);
  if (found == lookups_.stringOfTag.end()) {
    found = lookups_.stringOfTag.emplace(columnKey, std::int32_t(0)).first;
    std::string text = indexesTags ? std::string(tags_[key]) : std::to_string(tag);
    if (auto fault = charge(sizeof(std::string) + text.size())) return fault;
    std::vector<std::string>& strings = layer().tags[column].strings;
    found->second = std::int32_t(strings.size());
    strings.push_back(std::move(text));
  }
  string = found->second;
  lookups_.lastKey = columnKey;
  lookups_.lastString = string;
  return std::nullopt;
}

ChunkFault ReaderState::declareMap(FourCC type, std::string_view name, int dimension,
                                   std::size_t& map) {
  if (auto found = object.findVertexMap(type, name)) {
    map = *found;
  } else {
    if (auto fault = charge(sizeof(VertexMapDecl) + name.size())) return fault;
    // Room for the maps the file's later VMAP chunks may declare, at once:
    // no growth by doubling, whose peak holds the list three times.
    if (object.vertexMaps.size() == object.vertexMaps.capacity())
      object.vertexMaps.reserve(object.vertexMaps.size() + 1 + mapChunksLeft_);
    object.vertexMaps.push_back(VertexMapDecl{type, std::string(name), dimension});
    map = object.vertexMaps.size() - 1;  // indexed by the next findVertexMap
  }
  int declared = object.vertexMaps[map].dimension;
  if (declared != dimension)
    return codeForDisplay(fourCCText(type)) + " map " + quotedForDisplay(name) + " has dimension " +
           std::to_string(dimension) + " here but " + std::to_string(declared) +
           " where it was first declared";
  return std::nullopt;
}

ChunkFault ReaderState::layerMapValues(std::size_t map, VertexMapValues*& values) {
  Layer& current = layer();
  // Values are indexed by the object-wide map number, so the slots of maps this layer skipped are
  // charged too: with one slot present, map 3 charges three.
  if (current.maps.size() <= map) {
    if (auto fault = charge((map + 1 - current.maps.size()) * sizeof(VertexMapValues)))
      return fault;
    // A map just declared: room too for those the layer's later VMAP
    // chunks may declare (one each at most).
    if (map + 1 == object.vertexMaps.size() && current.maps.capacity() <= map)
      current.maps.reserve(map + 1 + mapChunksLeftInLayer_);
  }
  values = &object.mapValues(current, map);
  return std::nullopt;
}

ChunkFault ReaderState::finish() {
  layer();
  for (Layer& each : object.layers) {
    for (PolygonTagColumn& column : each.tags)
      if (auto fault = sizeColumn(column, each.polygonCount())) return fault;
  }
  return std::nullopt;
}

}  // namespace modhost::lwo2
