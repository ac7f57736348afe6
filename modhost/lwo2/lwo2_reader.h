// Reads LWO2 object files into the host's object model.
//
// The input is untrusted: every length, count and index is checked against
// its chunk and its layer, and a malformed file yields one ReadError that
// names the chunk, its offset and what is wrong. Faults the reader tolerates
// are listed in `warnings`; see README.md beside this file for which is which.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "object/object.h"

namespace modhost::lwo2 {

struct ReadError {
  std::string chunk;         // the chunk's ID ("FORM" for the file header; empty when unreadable)
  std::uint64_t offset = 0;  // byte offset of the chunk's header in the file
  std::string message;       // what is wrong, in one line
};

struct ReadResult {
  std::optional<Object> object;     // set when the file was read
  std::optional<ReadError> error;   // set when it was not
  std::string format;               // "LWO2", or what the file is ("LWOB", "LWO3", "not IFF", ...)
  std::vector<ReadError> warnings;  // faults tolerated on the way
};

// Tables derived from the file (per-point map indices, per-polygon tag
// columns, copies of names) can grow by products of counts, e.g. layers
// times vertex maps; past this many bytes the file is refused.
struct ReadLimits {
  std::size_t tableBytes = std::size_t(512) << 20;
};

// Maps the file (reads it once where it cannot be mapped) and parses it in
// place, giving back the pages already parsed as it goes.
ReadResult readObjectFile(const std::string& path, const ReadLimits& limits = {});
ReadResult readObjectBytes(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});

// One line: "PATH: CHUNK chunk at offset N: what is wrong".
std::string describeError(const std::string& path, const ReadError& error);

}  // namespace modhost::lwo2
