// Malformed LWO2 files and the error each must produce. Shared by the
// reader's tests and by the program that writes them out for the replay.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "lwo_bytes.h"

namespace lwo_bytes {

struct MalformedCase {
  std::string name;
  Bytes bytes;
  std::string chunk;    // expected ReadError::chunk
  std::size_t offset;   // expected ReadError::offset
  std::string message;  // expected to appear in ReadError::message
};

std::vector<MalformedCase> malformedCases();

// Test names print instead of the bytes.
inline void PrintTo(const MalformedCase& malformed, std::ostream* out) { *out << malformed.name; }

}  // namespace lwo_bytes
