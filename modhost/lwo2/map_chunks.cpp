// VMAP and VMAD.
#include <string>
#include <vector>

#include "lwo2/byte_reader.h"
#include "lwo2/chunk_readers.h"
#include "text/display_text.h"

namespace modhost::lwo2 {
namespace {

// The name is a view into the chunk's body, so a header must not outlive those bytes.
struct MapHeader {
  FourCC type = 0;
  std::uint16_t dimension = 0;
  std::string_view name;
};

// On success the reader stands at the first entry, or at the end if the map has none.
ChunkFault readMapHeader(ByteReader& reader, MapHeader& header) {
  if (!reader.id4(header.type) || !reader.u2(header.dimension))
    return std::string("the chunk is too short for the map's type and dimension");
  if (!reader.s0(header.name))
    return std::string("the map name has no terminating NUL inside the chunk");
  return std::nullopt;
}

// The entries of a VMAP body in `rest`, each a VX and `valueBytes`; one that
// runs past the end counts too. A walk over the VX's first bytes alone.
std::size_t countEntries(std::span<const std::uint8_t> rest, std::size_t valueBytes) {
  std::size_t entries = 0;
  for (const std::uint8_t *at = rest.data(), *end = at + rest.size(); at < end; ++entries) {
    const std::size_t step = (at[0] == 0xFF ? 4 : 2) + valueBytes;
    if (std::size_t(end - at) < step) return entries + 1;
    at += step;
  }
  return entries;
}

std::string mapLabel(const MapHeader& header) {
  return codeForDisplay(fourCCText(header.type)) + " map " + quotedForDisplay(header.name);
}

}  // namespace

ChunkFault readVertexMap(ReaderState& state, ChunkBody body) {
  ByteReader reader(body);
  MapHeader header;
  state.takeVertexMapChunk();
  if (auto fault = readMapHeader(reader, header)) return fault;
  std::size_t map = 0;
  if (auto fault = state.declareMap(header.type, header.name, header.dimension, map)) return fault;
  if (reader.atEnd()) return std::nullopt;
  if (!state.points.present) return mapLabel(header) + " comes before any PNTS in the layer";
  std::size_t valueBytes = std::size_t(header.dimension) * 4;
  if (valueBytes + 2 > reader.left()) return mapLabel(header) + ": entry 0 runs past the chunk end";
  VertexMapValues* values = nullptr;
  if (auto fault = state.layerMapValues(map, values)) return fault;
  // Room for the most entries the chunk can hold, written as they are read;
  // counted first when the room would share huge pages with other arrays,
  // where room never written costs memory too (object/array_allocator.h).
  constexpr std::size_t kCountedBelow = std::size_t(2) << 20;  // room under 4 MiB
  const std::size_t most = reader.left() < kCountedBelow
                               ? countEntries(body.subspan(reader.position()), valueBytes)
                               : reader.left() / (valueBytes + 2);
  const VertexMapValues::EntryRoom room = values->entryRoom(most, header.dimension);
  const std::uint32_t first = std::uint32_t(state.points.first);
  float* value = room.values;
  std::size_t entry = 0;
  for (; !reader.atEnd(); ++entry) {
    auto which = [&] { return mapLabel(header) + ": entry " + std::to_string(entry); };
    std::uint32_t point = 0;
    ChunkFault fault;
    if (!reader.vx(point) || reader.left() < valueBytes)
      fault = which() + " runs past the chunk end";
    else if (point >= state.points.count)
      fault = which() + " is for point " + std::to_string(point) +
              ", but the layer's last PNTS has " + std::to_string(state.points.count) + " points";
    if (fault) {
      values->keepEntries(room, entry);
      return fault;
    }
    room.points[entry] = first + point;
    for (std::uint16_t k = 0; k < header.dimension; ++k) reader.f4(*value++);
  }
  values->keepEntries(room, entry);
  return std::nullopt;
}

// Per-polygon overrides of a map: checked, not kept in the object.
ChunkFault readDiscontinuousMap(ReaderState& state, ChunkBody body) {
  ByteReader reader(body);
  MapHeader header;
  if (auto fault = readMapHeader(reader, header)) return fault;
  // An empty list passes before the tests for PNTS and POLS, as there is nothing that could refer
  // to them.
  if (reader.atEnd()) return std::nullopt;
  if (!state.points.present) return mapLabel(header) + " comes before any PNTS in the layer";
  if (!state.polygons.present) return mapLabel(header) + " comes before any POLS in the layer";
  std::size_t valueBytes = std::size_t(header.dimension) * 4;
  // Polygon indices are held against the whole layer's count, point indices against the latest
  // PNTS alone.
  std::size_t polygonCount = state.layer().polygonCount();
  for (std::size_t entry = 0; !reader.atEnd(); ++entry) {
    auto which = [&] { return mapLabel(header) + ": entry " + std::to_string(entry); };
    std::uint32_t point = 0;
    std::uint32_t polygon = 0;
    // Values are stepped over unread; the skip only proves that they fit in the chunk.
    if (!reader.vx(point) || !reader.vx(polygon) || !reader.skip(valueBytes))
      return which() + " runs past the chunk end";
    if (point >= state.points.count)
      return which() + " is for point " + std::to_string(point) +
             ", but the layer's last PNTS has " + std::to_string(state.points.count) + " points";
    if (polygon >= polygonCount)
      return which() + " is for polygon " + std::to_string(polygon) + ", but the layer has " +
             std::to_string(polygonCount) + " polygons";
  }
  return std::nullopt;
}

}  // namespace modhost::lwo2
