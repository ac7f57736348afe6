// Writes the host's object model as an LWO2 file: TAGS, then per layer LAYR,
// PNTS, BBOX, the VMAPs with entries in it, and the polygons as POLS chunks
// (a new one wherever the type changes, so that file order is kept), each
// followed by the PTAGs of its polygons; last a SURF chunk per surface.
// Selection flags are not saved: LWO2 has no place for them.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "object/object.h"

namespace modhost::lwo2 {

struct WriteOptions {
  // The colour of each surface's SURF chunk; grey for the others.
  std::map<std::string, std::array<float, 3>> surfaceColors;
};

std::vector<std::uint8_t> writeObjectBytes(const Object& object, const WriteOptions& options = {});
// False, with `error` naming the file and the cause, when it cannot be written.
bool writeObjectFile(const Object& object, const std::string& path, std::string& error,
                     const WriteOptions& options = {});

}  // namespace modhost::lwo2
