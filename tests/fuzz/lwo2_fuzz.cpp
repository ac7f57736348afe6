// libFuzzer entry for the LWO2 reader: any input must read or fail cleanly,
// and what it reads must satisfy the object's invariants. The input forms
// are described in tests/lwo2/fuzz_input.h.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lwo_bytes::FuzzOutcome outcome = lwo_bytes::readFuzzInput(std::span(data, size));
  if (!outcome.broken.empty()) {
    std::fprintf(stderr, "broken invariant: %s\n", outcome.broken.c_str());
    std::abort();
  }
  return 0;
}
