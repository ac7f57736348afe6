// Writes LWO2 bytes for tests: well-formed chunks from values, and any
// malformed variant by writing the raw fields directly.
//
//   LwoFile file;
//   file.chunk("TAGS", Body().s0("Red"));
//   std::size_t at = file.chunk("LAYR", Body().u2(0).u2(0).vec(0, 0, 0).s0("Base"));
//   std::vector<std::uint8_t> bytes = file.bytes();
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "object/cube.h"

namespace lwo_bytes {

using Bytes = std::vector<std::uint8_t>;

// A chunk body built field by field.
class Body {
 public:
  Body& u1(std::uint8_t value);
  Body& u2(std::uint16_t value);
  Body& u4(std::uint32_t value);
  Body& f4(float value);
  Body& id(const std::string& fourCC);
  Body& vec(float x, float y, float z) { return f4(x).f4(y).f4(z); }
  // NUL-terminated, padded to an even count.
  Body& s0(const std::string& text);
  // Two bytes below 0xFF00, else (or when `forceLong`) four with 0xFF first.
  Body& vx(std::uint32_t index, bool forceLong = false);
  Body& raw(const Bytes& bytes);

  const Bytes& bytes() const { return bytes_; }

 private:
  Bytes bytes_;
};

// Common chunk bodies.
Body layerBody(std::uint16_t number, const std::string& name, int parent = -1,
               std::array<float, 3> pivot = {0, 0, 0});
Body pointsBody(const std::vector<std::array<float, 3>>& points);
Body polygonsBody(const std::string& type, const std::vector<std::vector<std::uint32_t>>& polygons);
Body tagsBody(const std::vector<std::string>& tags);
Body polygonTagsBody(const std::string& type,
                     const std::vector<std::pair<std::uint32_t, std::uint16_t>>& entries);
// A map of the given dimension; every entry carries `dimension` values.
Body vertexMapBody(const std::string& type, std::uint16_t dimension, const std::string& name,
                   const std::vector<std::pair<std::uint32_t, std::vector<float>>>& entries);

// The test cube, as modhost describes it (object/cube.h): cubeBuilder
// (tests/support) builds it in memory, cubeLayer and cubeWithFaces below
// write it, and synthetic/cube_sets.lwo holds all of it.
using modhost::CubeFace;
using modhost::cubeFaces;
using modhost::cubePoints;
using modhost::cubeSets;
std::vector<std::vector<std::uint32_t>> cubeQuads();  // the faces' points alone

// A FORM of chunks; the FORM length is written on bytes() unless set.
class LwoFile {
 public:
  explicit LwoFile(std::string type = "LWO2") : type_(std::move(type)) {}

  // Appends a chunk with its pad byte; returns the offset of its header.
  std::size_t chunk(const std::string& id, const Body& body);
  // Appends a chunk header whose length field says `length`, whatever follows.
  std::size_t chunkHeader(const std::string& id, std::uint32_t length);
  void raw(const Bytes& bytes);
  void formLength(std::uint32_t length) { formLength_ = length; }

  Bytes bytes() const;

 private:
  std::string type_;
  Bytes chunks_;
  std::optional<std::uint32_t> formLength_;
};

// TAGS {Red, Walls}, then layer 0 "Cube" with the cube's points.
LwoFile cubeLayer();
// cubeLayer and the cube's quads, untagged.
LwoFile cubeWithFaces();

}  // namespace lwo_bytes
