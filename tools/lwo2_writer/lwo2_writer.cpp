#include "lwo2_writer/lwo2_writer.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <span>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "lwo2_writer/chunk_buffer.h"

namespace modhost::lwo2 {

namespace {

constexpr FourCC kForm = fourCC("FORM");
constexpr FourCC kLwo2 = fourCC("LWO2");

// The TAGS list: every tag string of every layer, once, in order of first
// use; and for each layer's columns the TAGS index of each of its strings.
struct TagList {
  std::vector<std::string> tags;
  std::vector<std::vector<std::vector<std::uint16_t>>> indexOf;  // [layer][column][string]
};

TagList collectTags(const Object& object) {
  TagList list;
  std::unordered_map<std::string, std::size_t> seen;
  for (const Layer& layer : object.layers) {
    auto& columns = list.indexOf.emplace_back();
    for (const PolygonTagColumn& column : layer.tags) {
      auto& indices = columns.emplace_back();
      for (const std::string& text : column.strings) {
        std::size_t index = seen.emplace(text, list.tags.size()).first->second;
        if (index == list.tags.size()) list.tags.push_back(text);
        if (index > std::numeric_limits<std::uint16_t>::max())
          throw std::length_error("an LWO2 object holds at most 65536 tags");
        indices.push_back(std::uint16_t(index));
      }
    }
  }
  return list;
}

void writeLayerHeader(ChunkBuffer& out, const Layer& layer) {
  ChunkBuffer body;
  body.u2(std::uint16_t(layer.number));
  body.u2(layer.flags);
  for (float v : layer.pivot) body.f4(v);
  body.s0(layer.name);
  if (layer.parent) body.u2(std::uint16_t(std::int16_t(*layer.parent)));
  out.chunk(fourCC("LAYR"), body);
}

void writePoints(ChunkBuffer& out, const Layer& layer) {
  ChunkBuffer points, box;
  std::array<float, 3> low{}, high{};
  for (std::size_t i = 0; i < layer.pointCount(); ++i) {
    const Position& p = layer.position(i);
    for (int axis = 0; axis < 3; ++axis) {
      points.f4(p[std::size_t(axis)]);
      low[std::size_t(axis)] =
          i == 0 ? p[std::size_t(axis)] : std::min(low[std::size_t(axis)], p[std::size_t(axis)]);
      high[std::size_t(axis)] =
          i == 0 ? p[std::size_t(axis)] : std::max(high[std::size_t(axis)], p[std::size_t(axis)]);
    }
  }
  out.chunk(fourCC("PNTS"), points);
  for (float v : low) box.f4(v);
  for (float v : high) box.f4(v);
  out.chunk(fourCC("BBOX"), box);
}

void writeVertexMaps(ChunkBuffer& out, const Object& object, const Layer& layer) {
  for (std::size_t m = 0; m < object.vertexMaps.size() && m < layer.maps.size(); ++m) {
    const VertexMapDecl& decl = object.vertexMaps[m];
    const VertexMapValues& values = layer.maps[m];
    if (values.empty()) continue;
    ChunkBuffer body;
    body.id(decl.type);
    body.u2(std::uint16_t(decl.dimension));
    body.s0(decl.name);
    auto dims = std::size_t(std::max(decl.dimension, 0));
    std::span<const std::uint32_t> points = values.points();
    std::span<const float> floats = values.values();
    for (std::size_t entry = 0; entry < points.size(); ++entry) {
      body.vx(points[entry]);
      for (std::size_t d = 0; d < dims; ++d) body.f4(floats[entry * dims + d]);
    }
    out.chunk(fourCC("VMAP"), body);
  }
}

// Polygons first to last-1 of one type, then their tags, indexed from `first`.
// `tagsOf` holds the TAGS index of each string of each of the layer's columns.
void writePolygonRun(ChunkBuffer& out, const Layer& layer, std::size_t first, std::size_t last,
                     const std::vector<std::vector<std::uint16_t>>& tagsOf) {
  ChunkBuffer polygons;
  polygons.id(layer.polygonType(first));
  for (std::size_t i = first; i < last; ++i) {
    std::span<const std::uint32_t> points = layer.polygonPoints(i);
    if (points.size() > 1023) throw std::length_error("an LWO2 polygon has at most 1023 points");
    polygons.u2(std::uint16_t(points.size()));
    for (std::uint32_t point : points) polygons.vx(point);
  }
  out.chunk(fourCC("POLS"), polygons);
  for (std::size_t c = 0; c < layer.tags.size(); ++c) {
    const PolygonTagColumn& column = layer.tags[c];
    ChunkBuffer body;
    body.id(column.type);
    bool any = false;
    for (std::size_t i = first; i < last && i < column.tagOfPolygon.size(); ++i) {
      std::int32_t string = column.tagOfPolygon[i];
      if (string == PolygonTagColumn::kNoTag) continue;
      body.vx(std::uint32_t(i - first));
      body.u2(tagsOf[c][std::size_t(string)]);
      any = true;
    }
    if (any) out.chunk(fourCC("PTAG"), body);
  }
}

void writePolygons(ChunkBuffer& out, const Layer& layer,
                   const std::vector<std::vector<std::uint16_t>>& tagsOf) {
  std::size_t first = 0;
  while (first < layer.polygonCount()) {
    std::size_t last = first + 1;
    while (last < layer.polygonCount() && layer.polygonType(last) == layer.polygonType(first))
      ++last;
    writePolygonRun(out, layer, first, last, tagsOf);
    first = last;
  }
}

void writeSurfaces(ChunkBuffer& out, const Object& object, const WriteOptions& options) {
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
  for (const Layer& layer : object.layers)
    if (const PolygonTagColumn* column = layer.tagColumn(kSurf))
      for (const std::string& name : column->strings)
        if (seen.insert(name).second) names.push_back(name);
  for (const std::string& name : names) {
    auto color = options.surfaceColors.find(name);
    std::array<float, 3> rgb =
        color != options.surfaceColors.end() ? color->second : std::array<float, 3>{.8f, .8f, .8f};
    ChunkBuffer body, colr, diff;
    body.s0(name);
    body.s0("");
    for (float v : rgb) colr.f4(v);
    colr.vx(0);
    body.subChunk(fourCC("COLR"), colr);
    diff.f4(1.0f);
    diff.vx(0);
    body.subChunk(fourCC("DIFF"), diff);
    out.chunk(fourCC("SURF"), body);
  }
}

}  // namespace

std::vector<std::uint8_t> writeObjectBytes(const Object& object, const WriteOptions& options) {
  TagList tags = collectTags(object);
  ChunkBuffer form;
  form.id(kLwo2);
  ChunkBuffer tagList;
  for (const std::string& tag : tags.tags) tagList.s0(tag);
  form.chunk(fourCC("TAGS"), tagList);
  for (std::size_t l = 0; l < object.layers.size(); ++l) {
    const Layer& layer = object.layers[l];
    writeLayerHeader(form, layer);
    writePoints(form, layer);
    writeVertexMaps(form, object, layer);
    writePolygons(form, layer, tags.indexOf[l]);
  }
  writeSurfaces(form, object, options);
  ChunkBuffer file;
  file.chunk(kForm, form);
  return file.bytes();
}

bool writeObjectFile(const Object& object, const std::string& path, std::string& error,
                     const WriteOptions& options) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = writeObjectBytes(object, options);
  } catch (const std::length_error& limit) {
    error = path + ": the object does not fit LWO2: " + limit.what();
    return false;
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  file.close();
  if (!file) {
    error = path + ": cannot be written; check that its directory exists and is writable";
    return false;
  }
  return true;
}

}  // namespace modhost::lwo2
