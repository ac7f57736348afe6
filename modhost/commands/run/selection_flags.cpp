#include "commands/run/selection_flags.h"

#include <cstring>

namespace modhost::cli {

namespace {

constexpr std::uint64_t kLowBits = 0x0101010101010101u;

// Eight flags at once, each byte reduced to its low bit.
std::uint64_t eightFlags(const std::uint8_t* at) {
  std::uint64_t word = 0;
  std::memcpy(&word, at, sizeof word);
  return word & kLowBits;
}

// The number of bytes of `bits` (each 0 or 1) that are 1.
std::size_t bytesSet(std::uint64_t bits) { return std::size_t((bits * kLowBits) >> 56); }

// The first index from `from` on whose flag is `value`, or the end.
std::size_t findFlag(std::span<const std::uint8_t> flags, std::size_t from, std::uint8_t value) {
  if (from >= flags.size()) return flags.size();
  const void* found = std::memchr(flags.data() + from, value, flags.size() - from);
  return found == nullptr ? flags.size()
                          : std::size_t(static_cast<const std::uint8_t*>(found) - flags.data());
}

}  // namespace

SelectionFlags selectionOf(const Layer& layer) {
  return {layer.pointSelection(), layer.polygonSelection()};
}

namespace {

// One copy: a flat array's resize writes nothing.
void copyFlags(std::span<const std::uint8_t> from, FlatArray<std::uint8_t>& to) {
  to.resize(from.size());
  if (!from.empty()) std::memcpy(to.data(), from.data(), from.size());
}

}  // namespace

SavedSelection SavedSelection::of(const Layer& layer) {
  SavedSelection saved;
  copyFlags(layer.pointSelection(), saved.points);
  copyFlags(layer.polygonSelection(), saved.polygons);
  return saved;
}

std::size_t countSelected(std::span<const std::uint8_t> flags) {
  std::size_t count = 0, i = 0;
  for (; i + 8 <= flags.size(); i += 8) count += bytesSet(eightFlags(flags.data() + i));
  for (; i < flags.size(); ++i) count += flags[i] & 1u;
  return count;
}

std::size_t countOnlyIn(std::span<const std::uint8_t> in, std::span<const std::uint8_t> notIn) {
  std::size_t count = 0, i = 0;
  for (; i + 8 <= in.size(); i += 8)
    count += bytesSet(eightFlags(in.data() + i) & ~eightFlags(notIn.data() + i));
  for (; i < in.size(); ++i) count += in[i] & ~notIn[i] & 1u;
  return count;
}

std::string compactRanges(std::span<const std::uint8_t> flags, std::size_t maxRanges) {
  std::string text;
  std::size_t ranges = 0;
  for (std::size_t first = findFlag(flags, 0, 1); first < flags.size();) {
    const std::size_t end = findFlag(flags, first, 0), last = end - 1;
    if (ranges++ == maxRanges) return text + ",...";
    if (!text.empty()) text += ',';
    text += std::to_string(first);
    if (last == first + 1) text += "," + std::to_string(last);
    if (last > first + 1) text += "-" + std::to_string(last);
    first = findFlag(flags, end, 1);
  }
  return text;
}

}  // namespace modhost::cli
