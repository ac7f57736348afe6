// One reader per chunk type that carries geometry, tags or maps. Each
// reads the chunk's body (without its header), checks every count and
// index against the body and the current layer, and returns what is wrong.
#pragma once

#include <cstdint>
#include <span>

#include "lwo2/reader_state.h"

namespace modhost::lwo2 {

using ChunkBody = std::span<const std::uint8_t>;

ChunkFault readTags(ReaderState& state, ChunkBody body);
ChunkFault readLayer(ReaderState& state, ChunkBody body);
ChunkFault readPoints(ReaderState& state, ChunkBody body);
ChunkFault readPolygons(ReaderState& state, ChunkBody body);
ChunkFault readPolygonTags(ReaderState& state, ChunkBody body);
ChunkFault readVertexMap(ReaderState& state, ChunkBody body);
ChunkFault readDiscontinuousMap(ReaderState& state, ChunkBody body);

}  // namespace modhost::lwo2
