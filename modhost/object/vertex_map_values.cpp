#include "object/vertex_map_values.h"

#include <algorithm>
#include <numeric>

namespace modhost {

void VertexMapValues::reserve(std::size_t entries, int dimension) {
  const std::size_t dims = std::size_t(dimension > 0 ? dimension : 0);
  std::size_t wanted = points_.size() + entries;
  if (wanted <= points_.capacity()) return;
  wanted = std::max(wanted, points_.capacity() + points_.capacity() / 2);
  points_.reserve(wanted);
  values_.reserve(wanted * dims);
}

void VertexMapValues::set(std::uint32_t point, const float* value, int dimension) {
  dimension_ = dimension > 0 ? dimension : 0;
  const std::size_t dims = std::size_t(dimension_);
  std::size_t entry = kNoEntry;
  if (!unsorted_ && !points_.empty() && point <= points_.back()) {
    auto found = std::lower_bound(points_.begin(), points_.end(), point);
    if (*found == point)
      entry = std::size_t(found - points_.begin());
    else
      unsorted_ = true;  // appended below, sorted in on the next read
  }
  if (entry == kNoEntry) {
    points_.push_back(point);
    if (dims == 0) return;
    if (value != nullptr)
      values_.insert(values_.end(), value, value + dims);
    else
      values_.insert(values_.end(), dims, 0.0f);
    return;
  }
  float* target = values_.data() + entry * dims;
  for (std::size_t i = 0; i < dims; ++i) target[i] = value != nullptr ? value[i] : 0.0f;
}

VertexMapValues::EntryRoom VertexMapValues::entryRoom(std::size_t count, int dimension) {
  dimension_ = dimension > 0 ? dimension : 0;
  const std::size_t first = points_.size(), dims = std::size_t(dimension_);
  points_.resize(first + count);
  values_.resize((first + count) * dims);
  return {points_.data() + first, values_.data() + first * dims, first};
}

void VertexMapValues::keepEntries(const EntryRoom& room, std::size_t kept) {
  const std::size_t end = room.first + kept;
  points_.resize(end);
  values_.resize(end * std::size_t(dimension_));
  // Ascending from the entry before the room, or sorted in on the next read.
  for (std::size_t i = room.first == 0 ? 1 : room.first; i < end && !unsorted_; ++i)
    if (points_[i] <= points_[i - 1]) unsorted_ = true;
}

void VertexMapValues::sortEntries() const {
  const std::size_t dims = std::size_t(dimension_);
  std::vector<std::uint32_t> order(points_.size());
  std::iota(order.begin(), order.end(), 0u);
  // Stable: of a point set twice, the later entry comes last and is kept.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return points_[a] < points_[b]; });
  FlatArray<std::uint32_t> points;
  FlatArray<float> values;
  points.reserve(order.size());
  values.reserve(order.size() * dims);
  for (std::size_t i = 0; i < order.size(); ++i) {
    std::uint32_t from = order[i];
    if (i + 1 < order.size() && points_[order[i + 1]] == points_[from]) continue;
    points.push_back(points_[from]);
    values.insert(values.end(), values_.begin() + std::ptrdiff_t(from * dims),
                  values_.begin() + std::ptrdiff_t((from + 1) * dims));
  }
  points_ = std::move(points);
  values_ = std::move(values);
  unsorted_ = false;
}

std::size_t VertexMapValues::entryOf(std::uint32_t point) const {
  const FlatArray<std::uint32_t>& points = settled().points_;
  auto found = std::lower_bound(points.begin(), points.end(), point);
  if (found == points.end() || *found != point) return kNoEntry;
  return std::size_t(found - points.begin());
}

std::size_t VertexMapValues::entryOf(std::uint32_t point, std::size_t& hint) const {
  const FlatArray<std::uint32_t>& points = settled().points_;
  const std::size_t size = points.size();
  std::size_t at = hint <= size ? hint : size;
  // Step forward over at most two entries, else search.
  for (int step = 0; step < 3 && at < size && points[at] < point; ++step) ++at;
  bool placed = (at == size || points[at] >= point) && (at == 0 || points[at - 1] < point);
  if (!placed)
    at = std::size_t(std::lower_bound(points.begin(), points.end(), point) - points.begin());
  hint = at;
  return at < size && points[at] == point ? at : kNoEntry;
}

bool VertexMapValues::operator==(const VertexMapValues& other) const {
  return dimension_ == other.dimension_ && std::ranges::equal(points(), other.points()) &&
         std::ranges::equal(values(), other.values());
}

PointEntryTable::PointEntryTable(const VertexMapValues& values, std::size_t pointCount) {
  std::span<const std::uint32_t> points = values.points();
  std::size_t blocks = (pointCount + 63) / 64;
  if (!points.empty()) blocks = std::max(blocks, std::size_t(points.back()) / 64 + 1);
  bits_.assign(blocks, 0);
  before_.assign(blocks, 0);
  for (std::uint32_t point : points) bits_[point >> 6] |= std::uint64_t(1) << (point & 63);
  std::uint32_t before = 0;
  for (std::size_t block = 0; block < blocks; ++block) {
    before_[block] = before;
    before += std::uint32_t(std::popcount(bits_[block]));
  }
}

}  // namespace modhost
