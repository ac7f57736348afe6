// LAYR, PNTS and POLS.
#include <string>
#include <utility>
#include <vector>

#include "lwo2/byte_reader.h"
#include "lwo2/chunk_readers.h"
#include "lwo2/printable.h"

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
  std::size_t count = body.size() / kPointSize;
  layer.reservePoints(count);  // bounded by the chunk's bytes
  state.points = IndexBase{true, layer.pointCount(), count};
  ByteReader reader(body);
  for (std::size_t i = 0; i < count; ++i) {
    Position position;
    reader.f4(position[0]);
    reader.f4(position[1]);
    reader.f4(position[2]);
    layer.addPoint(position);
  }
  return std::nullopt;
}

namespace {

// The first pass over a POLS body: every count and index checked, and the
// polygons and vertices counted so that the layer grows once.
ChunkFault checkPolygons(FourCC type, ChunkBody body, const IndexBase& points,
                         std::size_t& polygons, std::size_t& vertices) {
  ByteReader reader(body.subspan(4));
  for (std::size_t index = 0; !reader.atEnd(); ++index) {
    auto which = [&] {
      return "polygon " + std::to_string(index) + " of this " + printableId(type) + " chunk";
    };
    std::uint16_t word = 0;
    if (!reader.u2(word)) return which() + ": its vertex count runs past the chunk end";
    std::size_t count = vertexCount(type, word);
    if (count * 2 > reader.left())
      return which() + " declares " + std::to_string(count) + " vertices, but only " +
             std::to_string(reader.left()) + " bytes are left in the chunk";
    for (std::size_t corner = 0; corner < count; ++corner) {
      std::uint32_t vertex = 0;
      if (!reader.vx(vertex))
        return which() + ": vertex " + std::to_string(corner) + " runs past the chunk end";
      if (!points.present)
        return which() + " uses point " + std::to_string(vertex) +
               ", but the layer has no PNTS before this POLS";
      if (vertex >= points.count)
        return which() + ": vertex " + std::to_string(corner) + " is point " +
               std::to_string(vertex) + ", but the layer's last PNTS has " +
               std::to_string(points.count) + " points";
    }
    ++polygons;
    vertices += count;
  }
  return std::nullopt;
}

}  // namespace

ChunkFault readPolygons(ReaderState& state, ChunkBody body) {
  ByteReader reader(body);
  FourCC type = 0;
  if (!reader.id4(type)) return "the chunk is too short for its polygon type";
  const IndexBase& points = state.points;
  std::size_t polygons = 0;
  std::size_t vertices = 0;
  if (auto fault = checkPolygons(type, body, points, polygons, vertices)) return fault;

  // The second pass trusts what the first checked.
  Layer& layer = state.layer();
  std::size_t first = layer.polygonCount();
  layer.reservePolygons(polygons, vertices);
  std::vector<std::uint32_t> corners;
  const std::uint32_t base = std::uint32_t(points.first);
  while (!reader.atEnd()) {
    std::uint16_t word = 0;
    reader.u2(word);
    corners.resize(vertexCount(type, word));
    for (std::uint32_t& corner : corners) {
      reader.vx(corner);
      corner += base;
    }
    layer.addPolygon(type, corners);
  }
  state.polygons = IndexBase{true, first, layer.polygonCount() - first};
  return std::nullopt;
}

}  // namespace modhost::lwo2
