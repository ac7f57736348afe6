// One fuzz input through the LWO2 reader, the same way for the fuzzer and
// for the replay test.
//
// An input whose first byte is even is a file as it is. One whose first byte
// is odd holds chunk records, [chunk selector U1, body length U2, body]*,
// wrapped into a FORM LWO2 with consistent lengths and pads, so that
// mutations reach the chunk readers instead of mostly breaking the framing.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lwo_bytes {

struct FuzzOutcome {
  bool read = false;   // the reader returned an object
  std::string broken;  // the invariant it broke, or empty
};

std::vector<std::uint8_t> fileFromRecords(std::span<const std::uint8_t> records);
FuzzOutcome readFuzzInput(std::span<const std::uint8_t> input);

}  // namespace lwo_bytes
