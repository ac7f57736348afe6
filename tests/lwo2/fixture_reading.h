// Helpers for tests that read fixture files and look into the object.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "lwo2/lwo2_reader.h"

namespace lwo_bytes {

// Reads tests/fixtures/lwo/RELATIVE; fails the test when it does not read.
modhost::Object readFixture(const std::string& relative);
// The points of polygon `polygon`, as a vector for comparing.
std::vector<std::uint32_t> pointsOf(const modhost::Layer& layer, std::size_t polygon);
// The tag of `type` on each polygon of the layer ("" for none).
std::vector<std::string> tagsOf(const modhost::Layer& layer, modhost::FourCC type);
// The points of `layer` in the selection set (PICK map) `name`.
std::set<std::uint32_t> selectionSet(const modhost::Object& object, const modhost::Layer& layer,
                                     const std::string& name);

}  // namespace lwo_bytes
