// One layer's values of one vertex map: the points it holds, ascending, and
// `dimension` floats for each. Memory follows the entries, not the layer's
// point count: one block holds them all (none for an empty map), so that a
// map of one entry costs a pointer and a small block, as an object of
// hundreds of thousands of maps needs. A look-up is a binary search (or a
// step from the last one, for callers that walk the points in order).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "object/array_allocator.h"

namespace modhost {

class VertexMapValues {
 public:
  static constexpr std::size_t kNoEntry = SIZE_MAX;

  VertexMapValues() = default;
  VertexMapValues(const VertexMapValues& other);
  VertexMapValues(VertexMapValues&& other) noexcept;
  VertexMapValues& operator=(const VertexMapValues& other);
  VertexMapValues& operator=(VertexMapValues&& other) noexcept;
  ~VertexMapValues();

  // Sets the value of `point` (`dimension` floats from `value`, zeros when
  // null); a point set again keeps the later value. Points given in
  // ascending order are appended; others are sorted in on the next read.
  void set(std::uint32_t point, const float* value, int dimension);
  // For readers: room for `count` more entries after the current ones, to
  // be written in place (a point, and `dimension` floats each), then kept
  // by keepEntries, the first `kept` of them; points out of order or
  // repeated are settled as set() settles them.
  struct EntryRoom {
    std::uint32_t* points;
    float* values;
    std::size_t first;
  };
  EntryRoom entryRoom(std::size_t count, int dimension);
  void keepEntries(const EntryRoom& room, std::size_t kept);

  std::size_t entries() const { return settled().size(); }
  bool empty() const { return size() == 0; }
  // The entry of `point`, or kNoEntry.
  std::size_t entryOf(std::uint32_t point) const;
  // As entryOf, at once when `point` is at or just past where the look-up
  // that left `hint` ended: a walk over the points in order costs O(1) each.
  std::size_t entryOf(std::uint32_t point, std::size_t& hint) const;
  bool has(std::uint32_t point) const { return entryOf(point) != kNoEntry; }
  // The points with entries, ascending, and their values, entry by entry.
  std::span<const std::uint32_t> points() const { return {settled().pointData(), size()}; }
  std::span<const float> values() const {
    return {settled().valueData(), size() * std::size_t(dimension_)};
  }
  int dimension() const { return dimension_; }
  // The first float of `entry`'s value.
  const float* valueOf(std::size_t entry) const {
    return settled().valueData() + entry * std::size_t(dimension_);
  }

  bool operator==(const VertexMapValues& other) const;

 private:
  // The block: this header, then `capacity` points, then `capacity` values
  // of `dimension_` floats. Made by array_memory, so that a large one is
  // mapped on its own and pages never written are never given.
  struct Block {
    std::size_t size;
    std::size_t capacity;
  };

  std::size_t size() const { return block_ != nullptr ? block_->size : 0; }
  std::size_t capacity() const { return block_ != nullptr ? block_->capacity : 0; }
  std::uint32_t* pointData() const {
    return block_ != nullptr ? reinterpret_cast<std::uint32_t*>(block_ + 1) : nullptr;
  }
  float* valueData() const {
    return block_ != nullptr ? reinterpret_cast<float*>(pointData() + block_->capacity) : nullptr;
  }
  // Room for `capacity` entries of `dimensions` floats, the entries kept
  // (their values cut or padded with zeros when the dimension changes).
  void relayout(std::size_t capacity, int dimensions);
  // Room for `more` entries past the current ones, growing geometrically.
  void makeRoom(std::size_t more, int dimensions);
  static std::size_t blockBytes(std::size_t capacity, int dimensions);
  static void release(Block* block, int dimensions) noexcept;

  const VertexMapValues& settled() const {
    if (unsorted_) sortEntries();
    return *this;
  }
  void sortEntries() const;

  mutable Block* block_ = nullptr;
  int dimension_ = 0;
  mutable bool unsorted_ = false;
};

// The entry of any point of one map's values in constant time: a bit per
// point of the layer and, per 64 points, the entries before them; about 1.5
// bits a point. Made for a dense map that is read point by point; a
// sparse one is searched (VertexMapValues::entryOf).
class PointEntryTable {
 public:
  PointEntryTable() = default;
  PointEntryTable(const VertexMapValues& values, std::size_t pointCount);

  // Worth making when the table is no larger than a few times the map's
  // own list of points.
  static bool worthwhile(std::size_t entries, std::size_t pointCount) {
    return entries >= 64 && pointCount / 64 * 12 <= entries * 16;
  }

  // A bit per point, set for the points with an entry: at least as many
  // as the point count the table was made for.
  const std::uint64_t* bits() const { return bits_.data(); }
  std::size_t entryOf(std::uint32_t point) const {
    const std::size_t block = point >> 6;
    if (block >= bits_.size()) return VertexMapValues::kNoEntry;
    const std::uint64_t word = bits_[block];
    const std::uint64_t bit = std::uint64_t(1) << (point & 63);
    if ((word & bit) == 0) return VertexMapValues::kNoEntry;
    return before_[block] + std::size_t(std::popcount(word & (bit - 1)));
  }

 private:
  std::vector<std::uint64_t> bits_;
  std::vector<std::uint32_t> before_;  // per block: the entries of the points before it
};

}  // namespace modhost
