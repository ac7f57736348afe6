// A minimal LWO2 writer for the benchmark's generated objects: the first
// layer's points, FACE polygons, SURF and PART tags and PICK maps.
#pragma once

#include <string>

#include "object/object.h"

namespace quorlex_bench {

// Writes the object's first layer to `path`; false when the file cannot be
// written.
bool writeLwo2(const modhost::Object& object, const std::string& path);

}  // namespace quorlex_bench
