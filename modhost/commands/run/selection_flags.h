// A layer's selection as the run reports it: one flag byte per point and per
// polygon (1 selected, 0 not), read in place, so that a report on a million
// elements makes no list of their indices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "object/array_allocator.h"
#include "object/object.h"

namespace modhost::cli {

struct SelectionFlags {
  std::span<const std::uint8_t> points;
  std::span<const std::uint8_t> polygons;
};

// The layer's own flags, valid while the layer is unchanged.
SelectionFlags selectionOf(const Layer& layer);

// A copy of a layer's flags, kept while the host changes the layer's own.
struct SavedSelection {
  FlatArray<std::uint8_t> points;
  FlatArray<std::uint8_t> polygons;

  static SavedSelection of(const Layer& layer);
  SelectionFlags flags() const { return {points, polygons}; }
};

// How many flags are set.
std::size_t countSelected(std::span<const std::uint8_t> flags);
// How many are set in `in` and not in `notIn` (of the same length).
std::size_t countOnlyIn(std::span<const std::uint8_t> in, std::span<const std::uint8_t> notIn);
// "0-4,6,7,9": the set flags' indices as ranges, the first `maxRanges` of
// them and ",..." when there are more.
std::string compactRanges(std::span<const std::uint8_t> flags, std::size_t maxRanges);

}  // namespace modhost::cli
