/*
 * Builds an LWO2 file from an object's first layer in memory, then writes it to disk in one go.
 * ChunkWriter appends big-endian values to a single byte vector; begin() returns the offset where
 * a chunk's body starts, and end() needs that offset to fill in the length. Chunks can therefore
 * nest, as FORM does around all the others, provided the inner one is ended first. The tag strings
 * are laid out before the PTAG chunks, which refer to them by their place in the list.
 */
#include "lwo2_grid_writer.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace quorlex_bench {

namespace {

class ChunkWriter {
 public:
  void u1(std::uint8_t value) { bytes_.push_back(value); }
  // High byte first, and only the low 16 bits are kept: 0x1234 becomes 12 34.
  void u2(std::uint32_t value) {
    u1(std::uint8_t(value >> 8));
    u1(std::uint8_t(value));
  }
  void u4(std::uint32_t value) {
    u2(value >> 16);
    u2(value & 0xFFFF);
  }
  void f4(float value) { u4(std::bit_cast<std::uint32_t>(value)); }
  void id(modhost::FourCC code) { u4(code); }
  // NUL-terminated, padded to an even length.
  void s0(const std::string& text) {
    // "Map" takes 4 bytes with its NUL and needs no padding; "Grid" takes 5 and gets a second
    // zero, making 6.
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    u1(0);
    if ((text.size() + 1) % 2 != 0) u1(0);
  }
  // Two bytes below 0xFF00, else four with the top byte 0xFF.
  void vx(std::uint32_t index) {
    // A first byte of 0xFF marks the long form, so 0xFEFF is written FE FF but 0xFF00 as FF 00 FF
    // 00. The index must fit in 24 bits, or it would run into the marker.
    if (index < 0xFF00)
      u2(index);
    else
      u4(0xFF000000u | index);
  }
  // A chunk's header; its length is filled in by end().
  std::size_t begin(modhost::FourCC code) {
    id(code);
    u4(0);
    return bytes_.size();
  }
  void end(std::size_t body) {
    // Taken before the pad byte is added, so a body of 5 bytes records 5 though it occupies 6. An
    // enclosing chunk ends later and does count the pad.
    std::uint32_t length = std::uint32_t(bytes_.size() - body);
    for (int i = 0; i < 4; ++i)
      bytes_[body - 4 + std::size_t(i)] = std::uint8_t(length >> (24 - 8 * i));
    if (length % 2 != 0) u1(0);
  }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace

bool writeLwo2(const modhost::Object& object, const std::string& path) {
  if (object.layers.empty()) return false;
  const modhost::Layer& layer = object.layers.front();
  ChunkWriter out;
  std::size_t form = out.begin(modhost::fourCC("FORM"));
  out.id(modhost::fourCC("LWO2"));

  // One TAGS list for every tag type; each column's strings start at its offset.
  std::vector<std::uint32_t> firstTag;
  std::size_t chunk = out.begin(modhost::fourCC("TAGS"));
  std::uint32_t tags = 0;
  for (const modhost::PolygonTagColumn& column : layer.tags) {
    // With columns of 3 and 2 strings the offsets are 0 and 3, so string 1 of the second column is
    // tag 4 in the file.
    firstTag.push_back(tags);
    for (const std::string& text : column.strings) out.s0(text);
    tags += std::uint32_t(column.strings.size());
  }
  out.end(chunk);

  chunk = out.begin(modhost::fourCC("LAYR"));
  out.u2(std::uint32_t(layer.number));
  out.u2(layer.flags);
  for (float value : layer.pivot) out.f4(value);
  out.s0(layer.name);
  out.end(chunk);

  chunk = out.begin(modhost::fourCC("PNTS"));
  for (const modhost::Point& point : layer.points)
    for (float value : point.position) out.f4(value);
  out.end(chunk);

  // A layer's map values sit at the same index as the object's declarations, but the layer may
  // hold fewer, hence both bounds.
  for (std::size_t map = 0; map < object.vertexMaps.size() && map < layer.maps.size(); ++map) {
    const modhost::VertexMapDecl& decl = object.vertexMaps[map];
    if (decl.type != modhost::kPick) continue;
    chunk = out.begin(modhost::fourCC("VMAP"));
    out.id(decl.type);
    // Dimension 0: an entry is a point index with no values after it, and being listed is all it
    // says.
    out.u2(0);
    out.s0(decl.name);
    const modhost::VertexMapValues& values = layer.maps[map];
    for (std::size_t point = 0; point < values.entryOfPoint.size(); ++point)
      if (values.has(point)) out.vx(std::uint32_t(point));
    out.end(chunk);
  }

  chunk = out.begin(modhost::fourCC("POLS"));
  out.id(modhost::kFace);
  for (const modhost::Polygon& polygon : layer.polygons) {
    // The vertex count lies in the low ten bits, at most 1023; the upper six stay zero.
    out.u2(std::uint32_t(polygon.points.size()) & 0x3FF);
    for (std::uint32_t point : polygon.points) out.vx(point);
  }
  out.end(chunk);

  for (std::size_t c = 0; c < layer.tags.size(); ++c) {
    const modhost::PolygonTagColumn& column = layer.tags[c];
    chunk = out.begin(modhost::fourCC("PTAG"));
    out.id(column.type);
    for (std::size_t polygon = 0; polygon < column.tagOfPolygon.size(); ++polygon) {
      // Each entry names its polygon, so untagged ones can simply be left out.
      if (column.tagOfPolygon[polygon] == modhost::PolygonTagColumn::kNoTag) continue;
      out.vx(std::uint32_t(polygon));
      out.u2(firstTag[c] + std::uint32_t(column.tagOfPolygon[polygon]));
    }
    out.end(chunk);
  }
  out.end(form);

  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(out.bytes().data()),
             std::streamsize(out.bytes().size()));
  return bool(file);
}

}  // namespace quorlex_bench
