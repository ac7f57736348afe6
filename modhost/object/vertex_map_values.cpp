/*
 * Keeps a map's points and floats in one block and puts off sorting until something reads them.
 * Writers (set, or entryRoom followed by keepEntries) append at the end and raise unsorted_ when
 * the ascending order may be broken; the first read then goes through settled() to sortEntries,
 * which builds a sorted block without duplicates. The place of the floats depends on the block's
 * capacity, and its byte size on capacity and dimension_, so these must change together with the
 * block. PointEntryTable is built from the settled points and gives the same entry numbers without
 * a search.
 */
#include "object/vertex_map_values.h"

#include <algorithm>
#include <new>
#include <numeric>
#include <utility>

namespace modhost {

namespace {

std::size_t dimensionsOf(int dimension) { return std::size_t(dimension > 0 ? dimension : 0); }

}  // namespace

// Ten entries of three floats take 10 * (4 + 12) = 160 bytes after the header. The limit is tested
// by division, as the product itself could wrap round and yield too small a block.
std::size_t VertexMapValues::blockBytes(std::size_t capacity, int dimensions) {
  const std::size_t perEntry = sizeof(std::uint32_t) + dimensionsOf(dimensions) * sizeof(float);
  if (capacity > (std::size_t(-1) - sizeof(Block)) / perEntry) throw std::bad_array_new_length();
  return sizeof(Block) + capacity * perEntry;
}

// Deallocation needs the size that was allocated, so `dimensions` must be the one the block was
// laid out with.
void VertexMapValues::release(Block* block, int dimensions) noexcept {
  if (block != nullptr) array_memory::deallocate(block, blockBytes(block->capacity, dimensions));
}

// Copies the entries as they stand, unsorted or not, along with the flag, so copying does not
// force a sort. The new block has no spare capacity.
VertexMapValues::VertexMapValues(const VertexMapValues& other)
    : dimension_(other.dimension_), unsorted_(other.unsorted_) {
  if (other.empty()) return;
  const std::size_t bytes = blockBytes(other.size(), dimension_);
  block_ = static_cast<Block*>(array_memory::allocate(bytes));
  block_->size = block_->capacity = other.size();
  std::copy_n(other.pointData(), other.size(), pointData());
  std::copy_n(other.valueData(), other.size() * dimensionsOf(dimension_), valueData());
}

VertexMapValues::VertexMapValues(VertexMapValues&& other) noexcept
    : block_(std::exchange(other.block_, nullptr)),
      dimension_(other.dimension_),
      unsorted_(std::exchange(other.unsorted_, false)) {}

VertexMapValues& VertexMapValues::operator=(const VertexMapValues& other) {
  // The copy is made before anything here is released, so if its allocation throws, this object is
  // unchanged.
  if (this != &other) *this = VertexMapValues(other);
  return *this;
}

VertexMapValues& VertexMapValues::operator=(VertexMapValues&& other) noexcept {
  if (this != &other) {
    // Must come before dimension_ is overwritten, since the old block's size is worked out from
    // the old dimension.
    release(block_, dimension_);
    block_ = std::exchange(other.block_, nullptr);
    dimension_ = other.dimension_;
    unsorted_ = std::exchange(other.unsorted_, false);
  }
  return *this;
}

VertexMapValues::~VertexMapValues() { release(block_, dimension_); }

// The new block is allocated before the old one is released, so a throw leaves the entries intact.
// Pointers into the old block are invalid afterwards.
void VertexMapValues::relayout(std::size_t capacity, int dimensions) {
  const std::size_t count = std::min(size(), capacity);
  const std::size_t from = dimensionsOf(dimension_), to = dimensionsOf(dimensions);
  auto* block = static_cast<Block*>(array_memory::allocate(blockBytes(capacity, dimensions)));
  block->size = count;
  block->capacity = capacity;
  auto* points = reinterpret_cast<std::uint32_t*>(block + 1);
  // The values start after all `capacity` points, not after the used ones, so a change of capacity
  // alone moves them too.
  auto* values = reinterpret_cast<float*>(points + capacity);
  if (count > 0) {
    std::copy_n(pointData(), count, points);
    const float* old = valueData();
    if (from == to) {
      std::copy_n(old, count * to, values);
    } else {
      // Entries have a different stride on each side, so they are copied float by float: from 2 to
      // 3 dimensions {1, 2} becomes {1, 2, 0}, from 2 to 1 it becomes {1}.
      for (std::size_t entry = 0; entry < count; ++entry)
        for (std::size_t k = 0; k < to; ++k)
          values[entry * to + k] = k < from ? old[entry * from + k] : 0.0f;
    }
  }
  release(block_, dimension_);
  block_ = block;
  dimension_ = dimensions > 0 ? dimensions : 0;
}

void VertexMapValues::makeRoom(std::size_t more, int dimensions) {
  dimensions = dimensions > 0 ? dimensions : 0;
  const std::size_t wanted = size() + more;
  if (wanted <= capacity() && dimensions == dimension_) return;
  std::size_t room = std::max(wanted, capacity());
  // Growing by half keeps repeated appends cheap: asked for one more each time, a capacity of 4
  // goes to 6, then 9. A first block gets just what was asked for.
  if (wanted > capacity() && capacity() > 0) room = std::max(wanted, capacity() + capacity() / 2);
  relayout(room, dimensions);
}

void VertexMapValues::set(std::uint32_t point, const float* value, int dimension) {
  const std::size_t dims = dimensionsOf(dimension);
  std::size_t entry = kNoEntry;
  // Only a point not above the last one in a sorted map can already be there or break the order.
  // Once unsorted_ is set no search is possible, so the point is simply appended and sortEntries
  // drops the older duplicate.
  if (!unsorted_ && !empty() && point <= pointData()[size() - 1]) {
    const std::uint32_t* points = pointData();
    const std::uint32_t* found = std::lower_bound(points, points + size(), point);
    // `found` can be dereferenced without an end check, as the point is at most the last one.
    if (*found == point)
      entry = std::size_t(found - points);
    else
      unsorted_ = true;  // appended below, sorted in on the next read
  }
  if (entry == kNoEntry) {
    // One at a time from small: room for a few more, as a small block costs no less.
    makeRoom(empty() ? 4 : 1, dimension);
    // makeRoom may have replaced the block, so the size and both data pointers are read from
    // block_ only after it.
    entry = block_->size++;
    pointData()[entry] = point;
  } else if (dimensionsOf(dimension_) != dims) {
    makeRoom(0, dimension);
  }
  float* target = valueData() + entry * dims;
  for (std::size_t i = 0; i < dims; ++i) target[i] = value != nullptr ? value[i] : 0.0f;
}

// Leaves the size alone, so the new entries do not count until keepEntries is called. The pointers
// hold only while no other call lays the block out again.
VertexMapValues::EntryRoom VertexMapValues::entryRoom(std::size_t count, int dimension) {
  const std::size_t first = size();
  if (count > 0 || dimensionsOf(dimension) != dimensionsOf(dimension_)) makeRoom(count, dimension);
  dimension_ = dimension > 0 ? dimension : 0;
  return {pointData() + first, valueData() + first * dimensionsOf(dimension_), first};
}

void VertexMapValues::keepEntries(const EntryRoom& room, std::size_t kept) {
  const std::size_t end = room.first + kept;
  // There is no block when no room was asked for on an empty map, and then nothing to keep.
  if (block_ == nullptr) return;
  block_->size = end;
  // Ascending from the entry before the room, or sorted in on the next read.
  const std::uint32_t* points = pointData();
  // The first new point is compared with the last old one: after an entry for 7, new points 7 and
  // 9 set unsorted_, and the later 7 wins in the sort.
  for (std::size_t i = room.first == 0 ? 1 : room.first; i < end && !unsorted_; ++i)
    if (points[i] <= points[i - 1]) unsorted_ = true;
}

// Const because reads trigger it; it replaces the mutable block. Points {5, 2, 5} give the order
// {1, 0, 2}, and the result holds 2 and then 5 with the value of entry 2.
void VertexMapValues::sortEntries() const {
  const std::size_t dims = dimensionsOf(dimension_), count = size();
  const std::uint32_t* points = pointData();
  const float* values = valueData();
  std::vector<std::uint32_t> order(count);
  std::iota(order.begin(), order.end(), 0u);
  // Stable: of a point set twice, the later entry comes last and is kept.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return points[a] < points[b]; });
  // Counts the last entry of each run of equal points, so that the new block is allocated at its
  // exact size.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i)
    kept += i + 1 == count || points[order[i + 1]] != points[order[i]];
  auto* block = static_cast<Block*>(array_memory::allocate(blockBytes(kept, dimension_)));
  block->size = block->capacity = kept;
  auto* sortedPoints = reinterpret_cast<std::uint32_t*>(block + 1);
  auto* sortedValues = reinterpret_cast<float*>(sortedPoints + kept);
  std::size_t at = 0;
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t from = order[i];
    if (i + 1 < count && points[order[i + 1]] == points[from]) continue;
    sortedPoints[at] = points[from];
    std::copy_n(values + std::size_t(from) * dims, dims, sortedValues + at * dims);
    ++at;
  }
  release(block_, dimension_);
  block_ = block;
  unsorted_ = false;
}

std::size_t VertexMapValues::entryOf(std::uint32_t point) const {
  std::span<const std::uint32_t> points = this->points();
  auto found = std::lower_bound(points.begin(), points.end(), point);
  if (found == points.end() || *found != point) return kNoEntry;
  return std::size_t(found - points.begin());
}

// Any `hint` will do, even a stale one or one past the end: it only sets where the search starts,
// and the result is checked before use.
std::size_t VertexMapValues::entryOf(std::uint32_t point, std::size_t& hint) const {
  std::span<const std::uint32_t> points = this->points();
  const std::size_t size = points.size();
  std::size_t at = hint <= size ? hint : size;
  // Step forward over at most two entries, else search.
  for (int step = 0; step < 3 && at < size && points[at] < point; ++step) ++at;
  // `at` is right only if it is the first entry not below `point`. In {2, 5, 9, 12} with hint 3,
  // looking for 2 fails this, as 9 before it is not below 2, and falls back to the binary search.
  bool placed = (at == size || points[at] >= point) && (at == 0 || points[at - 1] < point);
  if (!placed)
    at = std::size_t(std::lower_bound(points.begin(), points.end(), point) - points.begin());
  // Stored on a miss too, as the place where the point would be, so a walk that skips points stays
  // quick.
  hint = at;
  return at < size && points[at] == point ? at : kNoEntry;
}

// Both sides are settled first, so the order of writing and spare capacity do not matter.
bool VertexMapValues::operator==(const VertexMapValues& other) const {
  return dimension_ == other.dimension_ && std::ranges::equal(points(), other.points()) &&
         std::ranges::equal(values(), other.values());
}

PointEntryTable::PointEntryTable(const VertexMapValues& values, std::size_t pointCount) {
  std::span<const std::uint32_t> points = values.points();
  std::size_t blocks = (pointCount + 63) / 64;
  // A map may hold points past pointCount, and they need bits as well: with a count of 100 and a
  // last point of 130, the 2 blocks become 3.
  if (!points.empty()) blocks = std::max(blocks, std::size_t(points.back()) / 64 + 1);
  bits_.assign(blocks, 0);
  before_.assign(blocks, 0);
  for (std::uint32_t point : points) bits_[point >> 6] |= std::uint64_t(1) << (point & 63);
  // Points 3, 64 and 70 give before_ = {0, 1}. Looking up 70 adds the one lower bit set in its
  // block (64) to that 1 and gives entry 2, which relies on points() being ascending and free of
  // duplicates.
  std::uint32_t before = 0;
  for (std::size_t block = 0; block < blocks; ++block) {
    before_[block] = before;
    before += std::uint32_t(std::popcount(bits_[block]));
  }
}

}  // namespace modhost
