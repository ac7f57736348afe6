/*
 * Turns fuzz bytes into a file image and runs it through the reader, reporting whether an object
 * came back and which invariant broke. The first byte's parity decides whether the bytes go in
 * unchanged or pass through fileFromRecords first.
 */
#include "fuzz_input.h"

#include "lwo2/lwo2_reader.h"
#include "object_invariants.h"

namespace lwo_bytes {
namespace {

constexpr const char* kChunkIds[] = {"TAGS", "LAYR", "PNTS", "POLS", "PTAG", "VMAP",
                                     "VMAD", "BBOX", "VMPA", "SURF", "FORM", "XTRA"};
constexpr std::size_t kChunkIdCount = sizeof(kChunkIds) / sizeof(kChunkIds[0]);

void putU4(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(value >> shift));
}

}  // namespace

std::vector<std::uint8_t> fileFromRecords(std::span<const std::uint8_t> records) {
  std::vector<std::uint8_t> file = {'F', 'O', 'R', 'M', 0, 0, 0, 0, 'L', 'W', 'O', '2'};
  std::size_t at = 0;
  while (at + 3 <= records.size()) {
    const char* id = kChunkIds[records[at] % kChunkIdCount];
    std::size_t length = (std::size_t(records[at + 1]) << 8) | records[at + 2];
    at += 3;
    // The last record takes whatever is left: a length of 10 with 3 bytes remaining gives a 3-byte
    // body.
    if (length > records.size() - at) length = records.size() - at;
    file.insert(file.end(), id, id + 4);
    putU4(file, std::uint32_t(length));
    file.insert(file.end(), records.begin() + std::ptrdiff_t(at),
                records.begin() + std::ptrdiff_t(at + length));
    // The pad byte is not in the chunk's own length, but the FORM length below counts it.
    if (length % 2 != 0) file.push_back(0);
    at += length;
  }
  // Leaves out the 8 bytes of the FORM id and the length field itself.
  std::uint32_t formLength = std::uint32_t(file.size() - 8);
  for (std::size_t i = 0; i < 4; ++i) file[4 + i] = std::uint8_t(formLength >> (24 - 8 * i));
  return file;
}

FuzzOutcome readFuzzInput(std::span<const std::uint8_t> input) {
  std::vector<std::uint8_t> built;
  if (!input.empty() && input[0] % 2 != 0) {
    // The span points into this vector, which must therefore outlive the read.
    built = fileFromRecords(input.subspan(1));
    input = built;
  }
  modhost::lwo2::ReadLimits limits;
  limits.tableBytes = std::size_t(64) << 20;  // well inside the fuzzer's memory limit
  modhost::lwo2::ReadResult result = modhost::lwo2::readObjectBytes(input, limits);
  return FuzzOutcome{result.object.has_value(), brokenInvariant(result)};
}

}  // namespace lwo_bytes
