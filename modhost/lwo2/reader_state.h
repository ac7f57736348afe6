// What the chunk readers share while one file is read: the object being
// filled, the TAGS list, and what the current layer's chunks refer to
// (its most recent PNTS and POLS). Lookups are hashed so that no chunk
// costs more than linear time in its own bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "object/object.h"

namespace modhost::lwo2 {

// A chunk reader's outcome: nothing, or the text of what is wrong.
using ChunkFault = std::optional<std::string>;

// What a file's chunks hold, counted from their headers alone before the
// read, so that arrays are sized once: per layer (the data before the first
// LAYR counts as one) the bytes of its PNTS chunks and the number of its
// VMAP chunks, and the VMAP chunks in all. The count stops at the first
// chunk whose length runs out of the FORM, where the read stops too.
struct LayerCensus {
  std::size_t pointBytes = 0;
  std::size_t vertexMaps = 0;
};
struct ChunkCensus {
  std::vector<LayerCensus> layers{1};
  std::size_t vertexMaps = 0;
};

// Range of the current layer's points or polygons that indices in later
// chunks count from.
struct IndexBase {
  bool present = false;  // a PNTS (POLS) has been read in this layer
  std::size_t first = 0;
  std::size_t count = 0;
};

class ReaderState {
 public:
  // Derived tables are charged against `tableByteLimit` (see ReadLimits).
  explicit ReaderState(std::size_t tableByteLimit) : tableByteLimit_(tableByteLimit) {}

  Object object;
  IndexBase points;
  IndexBase polygons;

  // The current layer; an implicit layer 0 is made for data before any LAYR.
  Layer& layer();
  void startLayer(Layer layer);  // at a LAYR

  void setCensus(ChunkCensus census);
  // The PNTS bytes of the current layer from this chunk on, this one's
  // `bytes` then taken off.
  std::size_t takePointBytes(std::size_t bytes);
  // Counts off one VMAP chunk of the current layer.
  void takeVertexMapChunk();

  // TAGS strings point into the file's bytes.
  void addTag(std::string_view text);
  std::size_t tagCount() const { return tags_.size(); }

  // The layer's column of `type`, sized to its polygons.
  ChunkFault tagColumn(FourCC type, std::size_t& column);
  // The column's string index for TAGS entry `tag` (for tag types that index
  // TAGS, compared by string) or for the raw number `tag` (other types).
  ChunkFault columnString(std::size_t column, bool indexesTags, std::uint16_t tag,
                          std::int32_t& string);

  // Object-wide declaration of a map; a name seen again must keep its dimension.
  ChunkFault declareMap(FourCC type, std::string_view name, int dimension, std::size_t& map);
  // The current layer's values of `map`.
  ChunkFault layerMapValues(std::size_t map, VertexMapValues*& values);

  ChunkFault charge(std::size_t bytes);
  // Completes the object: at least one layer, tag columns sized to the layers.
  ChunkFault finish();

 private:
  struct LayerLookups {
    std::unordered_map<FourCC, std::size_t> columnOfType;
    std::unordered_map<std::uint64_t, std::int32_t> stringOfTag;  // (column << 32) | tag key
    std::uint64_t lastKey = UINT64_MAX;                           // the key found last
    std::int32_t lastString = 0;
  };

  void beginLayer(Layer layer);
  // `column` grown to `polygons` entries, the new ones untagged.
  ChunkFault sizeColumn(PolygonTagColumn& column, std::size_t polygons);

  ChunkCensus census_;
  std::size_t censusLayer_ = 0;  // LAYR chunks seen
  std::size_t pointBytesLeft_ = 0;
  std::size_t mapChunksLeftInLayer_ = 0;
  std::size_t mapChunksLeft_ = 0;  // in the file

  std::vector<std::string_view> tags_;
  std::vector<std::uint32_t> firstEqualTag_;  // per TAGS entry: first entry with its string
  std::unordered_map<std::string_view, std::uint32_t> tagByString_;
  LayerLookups lookups_;
  std::size_t tableByteLimit_;
  std::size_t derivedBytes_ = 0;
};

}  // namespace modhost::lwo2
