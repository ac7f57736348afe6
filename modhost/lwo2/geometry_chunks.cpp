// LAYR, PNTS and POLS.
#include <bit>
#include <string>
#include <utility>
#include <vector>

#include "lwo2/byte_reader.h"
#include "lwo2/chunk_readers.h"
#include "text/display_text.h"

namespace modhost::lwo2 {
namespace {

constexpr FourCC kCurve = fourCC("CURV");
constexpr std::size_t kPointSize = 12;

// The low 10 bits of a polygon's first word count its vertices; the rest
// are flags, except that curves take bits 12-15 as more count bits.
std::size_t vertexCount(FourCC type, std::uint16_t word) {
  std::size_t count = word & 0x3FFu;
  if (type == kCurve) count |= std::size_t(word >> 12) << 10;
  return count;
}

float bigEndianFloat(const std::uint8_t* bytes) {
  return std::bit_cast<float>((std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) |
                              (std::uint32_t(bytes[2]) << 8) | std::uint32_t(bytes[3]));
}

}  // namespace

ChunkFault readLayer(ReaderState& state, ChunkBody body) {
  ByteReader reader(body);
  std::uint16_t number = 0;
  Layer layer;
  if (!reader.u2(number) || !reader.u2(layer.flags) || !reader.f4(layer.pivot[0]) ||
      !reader.f4(layer.pivot[1]) || !reader.f4(layer.pivot[2]))
    return "a layer needs number, flags and pivot (16 bytes), this one has " +
           std::to_string(body.size());
  std::string_view name;
  if (!reader.s0(name)) return "the layer name has no terminating NUL inside the chunk";
  layer.number = number;
  layer.name = std::string(name);
  std::uint16_t parent = 0;
  if (reader.u2(parent) && parent != 0xFFFF) layer.parent = parent;
  state.startLayer(std::move(layer));
  return std::nullopt;
}

ChunkFault readPoints(ReaderState& state, ChunkBody body) {
  if (body.size() % kPointSize != 0)
    return "length " + std::to_string(body.size()) +
           " is not a multiple of 12 (a point is three 4-byte floats)";
  Layer& layer = state.layer();
  const std::size_t count = body.size() / kPointSize;
  // Room for every PNTS of the layer at its first: bounded by their bytes.
  layer.reservePoints(state.takePointBytes(body.size()) / kPointSize);
  state.points = IndexBase{true, layer.pointCount(), count};
  std::span<Position> positions = layer.appendPoints(count);
  const std::uint8_t* bytes = body.data();
  for (Position& position : positions) {
    for (float& coordinate : position) coordinate = bigEndianFloat(bytes), bytes += 4;
  }
  return std::nullopt;
}

namespace {

// "polygon 3 of this FACE chunk"
std::string whichPolygon(FourCC type, std::size_t index) {
  return "polygon " + std::to_string(index) + " of this " + codeForDisplay(fourCCText(type)) +
         " chunk";
}

// The polygons of a POLS body after its type, every count and index
// checked, written into `room` as they are read. Stops at the first fault;
// `polygons` and `vertices` say how many were written.
ChunkFault fillPolygons(FourCC type, ChunkBody list, const IndexBase& points,
                        const Layer::PolygonRoom& room, std::size_t& polygons,
                        std::size_t& vertices) {
  const std::uint8_t* at = list.data();
  const std::uint8_t* const end = at + list.size();
  const std::uint32_t base = std::uint32_t(points.first);
  std::uint32_t* out = room.vertices;
  std::size_t index = 0;
  for (; at != end; ++index) {
    if (end - at < 2)
      return whichPolygon(type, index) + ": its vertex count runs past the chunk end";
    const std::size_t count = vertexCount(type, std::uint16_t((at[0] << 8) | at[1]));
    at += 2;
    const std::size_t left = std::size_t(end - at);
    if (count * 2 > left)
      return whichPolygon(type, index) + " declares " + std::to_string(count) +
             " vertices, but only " + std::to_string(left) + " bytes are left in the chunk";
    for (std::size_t corner = 0; corner < count; ++corner) {
      std::uint32_t vertex = 0;
      if (at != end && at[0] != 0xFF && end - at >= 2) {
        vertex = std::uint32_t((at[0] << 8) | at[1]);
        at += 2;
      } else if (at != end && at[0] == 0xFF && end - at >= 4) {
        vertex = ((std::uint32_t(at[1]) << 16) | (std::uint32_t(at[2]) << 8) | at[3]);
        at += 4;
      } else {
        return whichPolygon(type, index) + ": vertex " + std::to_string(corner) +
               " runs past the chunk end";
      }
      if (!points.present)
        return whichPolygon(type, index) + " uses point " + std::to_string(vertex) +
               ", but the layer has no PNTS before this POLS";
      if (vertex >= points.count)
        return whichPolygon(type, index) + ": vertex " + std::to_string(corner) + " is point " +
               std::to_string(vertex) + ", but the layer's last PNTS has " +
               std::to_string(points.count) + " points";
      *out++ = vertex + base;
    }
    room.types[index] = type;
    room.ends[index] = std::uint32_t(room.firstVertex + std::size_t(out - room.vertices));
    polygons = index + 1;
    vertices = std::size_t(out - room.vertices);
  }
  return std::nullopt;
}

// Counts the polygons and vertices of a POLS body after its type, for the
// exact room a small address space needs; the checks are fillPolygons'.
void countPolygons(FourCC type, ChunkBody list, std::size_t& polygons, std::size_t& vertices) {
  // A walk over the count words and each VX's first byte alone.
  const std::uint8_t *at = list.data(), *end = at + list.size();
  while (end - at >= 2) {
    const std::size_t count = vertexCount(type, std::uint16_t((at[0] << 8) | at[1]));
    at += 2;
    for (std::size_t corner = 0; corner < count && at < end; ++corner) {
      const std::ptrdiff_t step = at[0] == 0xFF ? 4 : 2;
      if (end - at < step) break;
      at += step;
      ++vertices;
    }
    ++polygons;
  }
}

}  // namespace

ChunkFault readPolygons(ReaderState& state, ChunkBody body) {
  ByteReader reader(body);
  FourCC type = 0;
  if (!reader.id4(type)) return "the chunk is too short for its polygon type";
  const ChunkBody list = body.subspan(4);
  // Every polygon takes at least 2 bytes, every vertex 2 more: room for the
  // most the chunk can hold costs only the pages written, where a 64-bit
  // address space has room to spare and the room is large enough to be
  // mapped on its own; a 32-bit one counts them first, and so does a chunk
  // whose room would share huge pages with other arrays, where room never
  // written costs memory too (object/array_allocator.h).
  constexpr std::size_t kCountedBelow = std::size_t(2) << 20;  // room under 4 MiB
  std::size_t most = list.size() / 2, mostVertices = list.size() / 2;
  // not constexpr: the count is compiled (and checked) everywhere
  if (sizeof(void*) < 8 || list.size() < kCountedBelow) {
    most = mostVertices = 0;
    countPolygons(type, list, most, mostVertices);
  }
  Layer& layer = state.layer();
  const Layer::PolygonRoom room = layer.polygonRoom(most, mostVertices);
  std::size_t polygons = 0, vertices = 0;
  ChunkFault fault = fillPolygons(type, list, state.points, room, polygons, vertices);
  layer.keepPolygons(room, polygons, vertices);
  if (fault) return fault;
  state.polygons = IndexBase{true, room.firstPolygon, polygons};
  return std::nullopt;
}

}  // namespace modhost::lwo2
