#include "lwo_bytes.h"

#include <bit>

namespace lwo_bytes {

Body& Body::u1(std::uint8_t value) {
  bytes_.push_back(value);
  return *this;
}

Body& Body::u2(std::uint16_t value) { return u1(std::uint8_t(value >> 8)).u1(std::uint8_t(value)); }

Body& Body::u4(std::uint32_t value) {
  return u2(std::uint16_t(value >> 16)).u2(std::uint16_t(value));
}

// Writes the bit pattern of the float, so 0.5 becomes 3F 00 00 00.
Body& Body::f4(float value) { return u4(std::bit_cast<std::uint32_t>(value)); }

Body& Body::id(const std::string& fourCC) {
  // Shorter ids are filled up with spaces and longer ones cut, so the field is always four bytes.
  for (std::size_t i = 0; i < 4; ++i) u1(i < fourCC.size() ? std::uint8_t(fourCC[i]) : ' ');
  return *this;
}

Body& Body::s0(const std::string& text) {
  for (char c : text) u1(std::uint8_t(c));
  u1(0);
  // The terminator counts towards the even length: "Red" takes 4 bytes, "Cube" 5 and a pad, and ""
  // two zeros.
  if ((text.size() + 1) % 2 != 0) u1(0);
  return *this;
}

Body& Body::vx(std::uint32_t index, bool forceLong) {
  // A first byte of 0xFF marks the long form, so short indices stop at 0xFEFF. Index 0xFF00 is
  // written as FF 00 FF 00. The index must fit the lower 24 bits.
  if (index < 0xFF00 && !forceLong) return u2(std::uint16_t(index));
  return u4(0xFF000000u | index);
}

Body& Body::raw(const Bytes& bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

Body layerBody(std::uint16_t number, const std::string& name, int parent,
               std::array<float, 3> pivot) {
  Body body;
  // The flags are always zero here, and a parent of -1 becomes 0xFFFF.
  body.u2(number).u2(0).vec(pivot[0], pivot[1], pivot[2]).s0(name).u2(std::uint16_t(parent));
  return body;
}

Body pointsBody(const std::vector<std::array<float, 3>>& points) {
  Body body;
  for (const auto& point : points) body.vec(point[0], point[1], point[2]);
  return body;
}

Body polygonsBody(const std::string& type,
                  const std::vector<std::vector<std::uint32_t>>& polygons) {
  Body body;
  body.id(type);
  for (const auto& polygon : polygons) {
    body.u2(std::uint16_t(polygon.size()));
    for (std::uint32_t vertex : polygon) body.vx(vertex);
  }
  return body;
}

Body tagsBody(const std::vector<std::string>& tags) {
  Body body;
  for (const std::string& tag : tags) body.s0(tag);
  return body;
}

Body polygonTagsBody(const std::string& type,
                     const std::vector<std::pair<std::uint32_t, std::uint16_t>>& entries) {
  Body body;
  body.id(type);
  for (const auto& [polygon, tag] : entries) body.vx(polygon).u2(tag);
  return body;
}

Body vertexMapBody(const std::string& type, std::uint16_t dimension, const std::string& name,
                   const std::vector<std::pair<std::uint32_t, std::vector<float>>>& entries) {
  Body body;
  body.id(type).u2(dimension).s0(name);
  for (const auto& [point, values] : entries) {
    // The number of values is not checked against `dimension`; the caller keeps them equal.
    body.vx(point);
    for (float value : values) body.f4(value);
  }
  return body;
}

std::vector<std::vector<std::uint32_t>> cubeQuads() {
  std::vector<std::vector<std::uint32_t>> quads;
  for (const CubeFace& face : cubeFaces()) quads.push_back(face.points);
  return quads;
}

std::size_t LwoFile::chunk(const std::string& id, const Body& body) {
  // The length field leaves out the pad byte: a 3-byte body is written with length 3 and takes 4
  // bytes.
  std::size_t offset = chunkHeader(id, std::uint32_t(body.bytes().size()));
  raw(body.bytes());
  if (body.bytes().size() % 2 != 0) chunks_.push_back(0);
  return offset;
}

std::size_t LwoFile::chunkHeader(const std::string& id, std::uint32_t length) {
  // The 12 bytes are the FORM id, its length and the type, which bytes() puts in front later. The
  // returned offset is therefore valid in the finished file.
  std::size_t offset = 12 + chunks_.size();
  raw(Body().id(id).u4(length).bytes());
  return offset;
}

void LwoFile::raw(const Bytes& bytes) { chunks_.insert(chunks_.end(), bytes.begin(), bytes.end()); }

Bytes LwoFile::bytes() const {
  Body header;
  // The FORM length counts the four bytes of the type and all chunks, but not the id or the length
  // field.
  header.id("FORM").u4(formLength_.value_or(std::uint32_t(chunks_.size() + 4))).id(type_);
  Bytes file = header.bytes();
  file.insert(file.end(), chunks_.begin(), chunks_.end());
  return file;
}

LwoFile cubeLayer() {
  LwoFile file;
  // TAGS comes first so that PTAG chunks added later can refer to 0 for "Red" and 1 for "Walls".
  file.chunk("TAGS", tagsBody({"Red", "Walls"}));
  file.chunk("LAYR", layerBody(0, "Cube"));
  file.chunk("PNTS", pointsBody(cubePoints()));
  return file;
}

LwoFile cubeWithFaces() {
  LwoFile file = cubeLayer();
  file.chunk("POLS", polygonsBody("FACE", cubeQuads()));
  return file;
}

}  // namespace lwo_bytes
