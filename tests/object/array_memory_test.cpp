// The flat arrays' blocks: small ones from the heap, mid-sized ones cut from
// shared regions of huge pages, large ones mapped on their own. Whichever
// way a block was made, it must hold its bytes apart from every other block
// while the others are made and freed around it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "object/array_allocator.h"

namespace modhost {
namespace {

struct Block {
  std::uint8_t* at;
  std::size_t bytes;
  std::uint8_t fill;
};

Block make(std::size_t bytes, std::uint8_t fill) {
  auto* at = static_cast<std::uint8_t*>(array_memory::allocate(bytes));
  std::memset(at, fill, bytes);
  return {at, bytes, fill};
}

bool intact(const Block& block) {
  for (std::size_t i = 0; i < block.bytes; ++i)
    if (block.at[i] != block.fill) return false;
  return true;
}

TEST(ArrayMemory, BlocksOfEverySizeKeepTheirBytesWhileOthersComeAndGo) {
  // Across the three ways, and enough mid-sized blocks to fill several
  // regions, so that a region retired, emptied and unmapped is met too.
  const std::size_t sizes[] = {100,     16 << 10,      (16 << 10) + 1, 300'001,
                               1 << 20, (4 << 20) - 1, 4 << 20,        (6 << 20) + 3};
  std::vector<Block> live;
  std::uint8_t fill = 1;
  for (int round = 0; round < 6; ++round) {
    for (std::size_t bytes : sizes) live.push_back(make(bytes, fill++));
    // Every other block freed, oldest first.
    std::vector<Block> kept;
    for (std::size_t i = 0; i < live.size(); ++i) {
      ASSERT_TRUE(intact(live[i])) << "block of " << live[i].bytes << " bytes, round " << round;
      if (i % 2 == 0)
        array_memory::deallocate(live[i].at, live[i].bytes);
      else
        kept.push_back(live[i]);
    }
    live = kept;
  }
  for (const Block& block : live) {
    EXPECT_TRUE(intact(block)) << "block of " << block.bytes << " bytes";
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.at) % alignof(std::max_align_t), 0u);
    array_memory::deallocate(block.at, block.bytes);
  }
  // Everything freed: the next blocks are made afresh and as usable.
  for (std::size_t bytes : sizes) {
    Block block = make(bytes, 0xA5);
    EXPECT_TRUE(intact(block));
    array_memory::deallocate(block.at, block.bytes);
  }
}

TEST(ArrayMemory, AnArrayGrownPastEachThresholdKeepsItsValues) {
  FlatArray<std::uint32_t> values;
  for (std::uint32_t i = 0; i < 3'000'000; ++i) values.push_back(i * 7u);
  for (std::uint32_t i = 0; i < values.size(); ++i) ASSERT_EQ(values[i], i * 7u) << i;
}

}  // namespace
}  // namespace modhost
