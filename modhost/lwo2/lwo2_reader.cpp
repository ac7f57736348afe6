#include "lwo2/lwo2_reader.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>

#include "lwo2/chunk_readers.h"
#include "lwo2/file_bytes.h"
#include "lwo2/form_header.h"
#include "lwo2/reader_state.h"
#include "output/utf8_path.h"
#include "text/display_text.h"

namespace modhost::lwo2 {
namespace {

// Four bytes of ID and four of big-endian body length; the length counts neither this header nor a
// pad byte.
constexpr std::size_t kChunkHeaderSize = 8;
// The largest file that can hold a FORM: its length field is 32 bits.
constexpr std::uintmax_t kLargestForm = std::uintmax_t(0xFFFFFFFFu) + 8;

// Each byte is widened before its shift, since a byte of 0x80 or more shifted by 24 as an int
// would reach the sign bit. The caller must have four readable bytes: 00 00 01 02 gives 258.
std::uint32_t bigEndian32(const std::uint8_t* bytes) {
  return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) |
         (std::uint32_t(bytes[2]) << 8) | std::uint32_t(bytes[3]);
}

// The fault text that comes back says only what is wrong; readChunks adds the chunk's ID and
// offset. The body is exactly the declared length, without the pad byte.
ChunkFault readChunk(ReaderState& state, FourCC id, ChunkBody body) {
  switch (id) {
    case fourCC("TAGS"):
      return readTags(state, body);
    case fourCC("LAYR"):
      return readLayer(state, body);
    case fourCC("PNTS"):
      return readPoints(state, body);
    case fourCC("POLS"):
      return readPolygons(state, body);
    case fourCC("PTAG"):
      return readPolygonTags(state, body);
    case fourCC("VMAP"):
      return readVertexMap(state, body);
    case fourCC("VMAD"):
      return readDiscontinuousMap(state, body);
    default:
      return std::nullopt;  // BBOX, VMPA, SURF, CLIP, ENVL, nested FORMs, unknown IDs
  }
}

// Takes the result by value, so the format and the warnings gathered so far travel on with the
// error.
ReadResult failed(ReadResult result, std::string chunk, std::uint64_t offset, std::string message) {
  result.error = ReadError{std::move(chunk), offset, std::move(message)};
  return result;
}

bool allZero(std::span<const std::uint8_t> bytes) {
  for (std::uint8_t byte : bytes)
    if (byte != 0) return false;
  return true;
}

}  // namespace

namespace {

// The census of the chunks from `position` to `end`: their headers only.
ChunkCensus takeCensus(std::span<const std::uint8_t> bytes, std::size_t position, std::size_t end) {
  // Starts with one entry, for data before the first LAYR, so back() is valid from the first chunk
  // on.
  ChunkCensus census;
  // The subtraction is unsigned, so position must not pass end; the steps below keep that true.
  while (end - position >= kChunkHeaderSize) {
    const FourCC id = bigEndian32(bytes.data() + position);
    const std::size_t length = bigEndian32(bytes.data() + position + 4);
    const std::size_t body = position + kChunkHeaderSize;
    // Compared as a subtraction because body + length could wrap where size_t has 32 bits.
    // Stopping quietly is enough: the read meets the same chunk and reports it.
    if (length > end - body) break;
    if (id == fourCC("LAYR")) census.layers.emplace_back();
    if (id == fourCC("PNTS")) census.layers.back().pointBytes += length;
    if (id == fourCC("VMAP")) ++census.layers.back().vertexMaps, ++census.vertexMaps;
    position = body + length;
    // Chunks start on even boundaries: a 5-byte body at 20 ends at 25 and the next header is at
    // 26. The pad is skipped only when it lies before the end.
    if (length % 2 != 0 && position < end) ++position;
  }
  return census;
}

// Reads the object; `consumed`, when given, learns how far the chunks
// have been read.
ReadResult readChunks(std::span<const std::uint8_t> bytes, const ReadLimits& limits,
                      FileBytes* consumed) {
  ReadResult result;
  FormHeader header = readFormHeader(bytes);
  result.format = header.format;
  if (header.error) return failed(std::move(result), "FORM", 0, *header.error);
  if (header.warning) result.warnings.push_back(ReadError{"FORM", 0, *header.warning});

  ReaderState state(limits.tableBytes);
  const std::size_t end = header.chunksEnd;
  state.setCensus(takeCensus(bytes, kFormHeaderSize, end));
  // The census touched a page of every chunk's header: given back, so that
  // the read's memory follows the object as before.
  if (consumed != nullptr) consumed->releaseAll();
  const char* endName = end < bytes.size() ? "the FORM" : "the file";
  std::size_t position = kFormHeaderSize;
  while (position < end) {
    std::size_t left = end - position;
    if (left < kChunkHeaderSize) {
      std::string count = std::to_string(left);
      if (!allZero(bytes.subspan(position, left)))
        return failed(std::move(result), "", position,
                      count + " bytes after the last chunk are too few for a chunk header");
      result.warnings.push_back(
          ReadError{"", position, count + " zero bytes after the last chunk are ignored"});
      break;
    }
    FourCC id = bigEndian32(bytes.data() + position);
    std::size_t length = bigEndian32(bytes.data() + position + 4);
    std::size_t body = position + kChunkHeaderSize;
    if (length > end - body)
      return failed(std::move(result), codeForDisplay(fourCCText(id)), position,
                    "chunk length " + std::to_string(length) + " runs past the end of " + endName +
                        ": only " + std::to_string(end - body) + " bytes are left");
    if (auto fault = readChunk(state, id, bytes.subspan(body, length)))
      return failed(std::move(result), codeForDisplay(fourCCText(id)), position, std::move(*fault));
    position = body + length;
    if (consumed != nullptr) consumed->release(position);
    if (length % 2 != 0) {
      if (position < end)
        ++position;
      else if (position == bytes.size())
        result.warnings.push_back(ReadError{codeForDisplay(fourCCText(id)), body - kChunkHeaderSize,
                                            "the odd-length last chunk has no pad byte"});
    }
  }
  if (auto fault = state.finish()) return failed(std::move(result), "FORM", 0, std::move(*fault));
  result.object = std::move(state.object);
  return result;
}

// The FORM header alone, before the file is opened for its body: a file
// that is no LWO2 object (2 GiB of zeros, say) is refused from its first 12
// bytes, before memory or address space is taken for the rest.
std::optional<FormHeader> refusedByHeader(const std::string& path, std::uintmax_t size) {
  std::uint8_t head[kFormHeaderSize];
  // A shorter file is read as far as it goes, and readFormHeader gets a span of just that many
  // bytes.
  const std::size_t headSize = size < kFormHeaderSize ? std::size_t(size) : kFormHeaderSize;
  std::ifstream stream(pathFromUtf8(path), std::ios::binary);
  stream.read(reinterpret_cast<char*>(head), std::streamsize(headSize));
  if (!stream || std::size_t(stream.gcount()) != headSize) return std::nullopt;  // left to open
  FormHeader header = readFormHeader(std::span<const std::uint8_t>(head, headSize));
  // Only the error counts here. A length warning or chunksEnd would be measured against these few
  // bytes, so readChunks reads the header again over the whole file.
  if (!header.error) return std::nullopt;
  return header;
}

}  // namespace

ReadResult readObjectBytes(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
  return readChunks(bytes, limits, nullptr);
}

// The error_code overloads turn file system failures into a ReadError instead of an exception.
ReadResult readObjectFile(const std::string& path, const ReadLimits& limits) {
  ReadResult result;
  std::error_code code;
  std::filesystem::file_status status = std::filesystem::status(pathFromUtf8(path), code);
  if (code) return failed(std::move(result), "", 0, "cannot open the file: " + code.message());
  if (!std::filesystem::is_regular_file(status))
    return failed(std::move(result), "", 0, "not a regular file");
  std::uintmax_t size = std::filesystem::file_size(pathFromUtf8(path), code);
  if (code) return failed(std::move(result), "", 0, "cannot read the file size: " + code.message());
  if (size > kLargestForm)
    return failed(std::move(result), "", 0,
                  "the file has " + std::to_string(size) +
                      " bytes, more than any LWO2 FORM can hold (4 GiB)");

  // A 32-bit process (the 32-bit Windows modhost) holds no array larger
  // than PTRDIFF_MAX bytes: a larger file is refused here, not cut short.
  if (size > std::uintmax_t(PTRDIFF_MAX))
    return failed(std::move(result), "", 0,
                  "the file has " + std::to_string(size) + " bytes, more than this " +
                      std::to_string(sizeof(void*) * 8) + "-bit modhost can hold in memory (" +
                      std::to_string(std::uintmax_t(PTRDIFF_MAX) + 1) +
                      " bytes); read it with a 64-bit modhost");
  // Runs after the size checks and before the open. The format is copied too, so the caller still
  // learns what the refused file is.
  if (auto refusal = refusedByHeader(path, size)) {
    result.format = refusal->format;
    return failed(std::move(result), "FORM", 0, *refusal->error);
  }

  std::string error;
  std::optional<FileBytes> file = FileBytes::open(path, error);
  if (!file) return failed(std::move(result), "", 0, error);
  // The checks above were made for the first size, so a file that has since grown or shrunk is
  // refused.
  if (file->bytes().size() != size)
    return failed(std::move(result), "", 0,
                  "the file changed size while it was opened (" + std::to_string(size) + " then " +
                      std::to_string(file->bytes().size()) + " bytes)");
  // The bytes belong to `file`, which therefore has to live until readChunks returns.
  return readChunks(file->bytes(), limits, &*file);
}

std::string describeError(const std::string& path, const ReadError& error) {
  std::string line = lineForDisplay(path) + ": ";
  if (!error.chunk.empty())
    line += error.chunk + " chunk at offset " + std::to_string(error.offset) + ": ";
  else if (error.offset != 0)
    line += "at offset " + std::to_string(error.offset) + ": ";
  return line + error.message;
}

}  // namespace modhost::lwo2
