// TAGS and PTAG.
#include <string>

#include "lwo2/byte_reader.h"
#include "lwo2/chunk_readers.h"
#include "text/display_text.h"

namespace modhost::lwo2 {
namespace {

// Tag types whose values index TAGS; other types keep their raw numbers.
bool indexesTags(FourCC type) { return type == kSurf || type == kPart || type == fourCC("COLR"); }

}  // namespace

ChunkFault readTags(ReaderState& state, ChunkBody body) {
  ByteReader reader(body);
  while (!reader.atEnd()) {
    std::string_view text;
    if (!reader.s0(text))
      return "tag " + std::to_string(state.tagCount()) + " has no terminating NUL inside the chunk";
    state.addTag(text);
  }
  return std::nullopt;
}

ChunkFault readPolygonTags(ReaderState& state, ChunkBody body) {
  ByteReader reader(body);
  FourCC type = 0;
  if (!reader.id4(type)) return "the chunk is too short for its tag type";
  if (reader.atEnd()) return std::nullopt;
  if (!state.polygons.present)
    return codeForDisplay(fourCCText(type)) +
           " tags before any POLS in the layer: there is no polygon to tag";
  bool tagIndexed = indexesTags(type);
  std::size_t column = 0;
  if (auto fault = state.tagColumn(type, column)) return fault;
  // The column's array is sized to the layer's polygons and stays put
  // while the entries are read; a run of entries with one tag, as most
  // files write them, takes its string from the entry before.
  std::int32_t* tagOfPolygon =
      state.layer().tags[column].tagOfPolygon.data() + state.polygons.first;
  const std::size_t polygons = state.polygons.count, tagCount = state.tagCount();
  std::uint16_t lastTag = 0;
  std::int32_t lastString = -1;
  for (std::size_t entry = 0; !reader.atEnd(); ++entry) {
    auto which = [&] { return "entry " + std::to_string(entry); };
    std::uint32_t polygon = 0;
    std::uint16_t tag = 0;
    if (!reader.vx(polygon) || !reader.u2(tag)) return which() + " runs past the chunk end";
    if (polygon >= polygons)
      return which() + " tags polygon " + std::to_string(polygon) + ", but the last POLS has " +
             std::to_string(polygons) + " polygons";
    if (tagIndexed && tag >= tagCount)
      return which() + ": " + codeForDisplay(fourCCText(type)) + " tag " + std::to_string(tag) +
             " is past the end of TAGS (" + std::to_string(tagCount) + " strings)";
    if (lastString < 0 || tag != lastTag) {
      if (auto fault = state.columnString(column, tagIndexed, tag, lastString)) return fault;
      lastTag = tag;
    }
    tagOfPolygon[polygon] = lastString;
  }
  return std::nullopt;
}

}  // namespace modhost::lwo2
