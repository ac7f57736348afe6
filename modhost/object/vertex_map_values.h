// One layer's values of one vertex map: the points it holds, ascending, and
// `dimension` floats for each. Memory follows the entries, not the layer's
// point count, and a look-up is a binary search (or a step from the last
// one, for callers that walk the points in order).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace modhost {

class VertexMapValues {
 public:
  static constexpr std::size_t kNoEntry = SIZE_MAX;

  // Sets the value of `point` (`dimension` floats from `value`, zeros when
  // null); a point set again keeps the later value. Points given in
  // ascending order are appended; others are sorted in on the next read.
  void set(std::uint32_t point, const float* value, int dimension);
  void reserve(std::size_t entries, int dimension);

  std::size_t entries() const { return settled().points_.size(); }
  bool empty() const { return points_.empty(); }
  // The entry of `point`, or kNoEntry.
  std::size_t entryOf(std::uint32_t point) const;
  // As entryOf, at once when `point` is at or just past where the look-up
  // that left `hint` ended: a walk over the points in order costs O(1) each.
  std::size_t entryOf(std::uint32_t point, std::size_t& hint) const;
  bool has(std::uint32_t point) const { return entryOf(point) != kNoEntry; }
  // The points with entries, ascending, and their values, entry by entry.
  std::span<const std::uint32_t> points() const { return settled().points_; }
  std::span<const float> values() const { return settled().values_; }
  int dimension() const { return dimension_; }
  // The first float of `entry`'s value.
  const float* valueOf(std::size_t entry) const {
    return settled().values_.data() + entry * std::size_t(dimension_);
  }

  bool operator==(const VertexMapValues& other) const;

 private:
  const VertexMapValues& settled() const {
    if (unsorted_) sortEntries();
    return *this;
  }
  void sortEntries() const;

  mutable std::vector<std::uint32_t> points_;
  mutable std::vector<float> values_;
  mutable bool unsorted_ = false;
  int dimension_ = 0;
};

}  // namespace modhost
