// libFuzzer entry for the LWO2 reader: any input must read or fail cleanly,
// and what it reads must satisfy the object's invariants.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "lwo2/lwo2_reader.h"
#include "object_invariants.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  modhost::lwo2::ReadLimits limits;
  limits.tableBytes = std::size_t(64) << 20;  // stay well inside the fuzzer's memory limit
  modhost::lwo2::ReadResult result = modhost::lwo2::readObjectBytes(std::span(data, size), limits);
  std::string broken = lwo_bytes::brokenInvariant(result);
  if (!broken.empty()) {
    std::fprintf(stderr, "broken invariant: %s\n", broken.c_str());
    std::abort();
  }
  return 0;
}
