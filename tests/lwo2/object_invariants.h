// What every object the reader returns must satisfy, whatever the input:
// indices inside their layer, tables sized to what they index, a read that
// yields either an object or an error. Used by the tests, the replay and
// the fuzzer.
#pragma once

#include <string>

#include "lwo2/lwo2_reader.h"

namespace lwo_bytes {

// Empty when all hold, else the first one broken.
std::string brokenInvariant(const modhost::lwo2::ReadResult& result);

}  // namespace lwo_bytes
