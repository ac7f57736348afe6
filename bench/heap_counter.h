// The heap's growth during one scope, from the operator new and delete of
// every library in the program, which this benchmark program replaces (in
// heap_counter.cpp). Blocks are counted at their usable size, so both
// readers compared are charged their allocator slack alike. Outside a
// HeapGrowth nothing is counted, so timed loops pay nothing for it.
#pragma once

#include <cstddef>

namespace quorlex_bench {

class HeapGrowth {
 public:
  HeapGrowth();
  ~HeapGrowth();
  HeapGrowth(const HeapGrowth&) = delete;
  HeapGrowth& operator=(const HeapGrowth&) = delete;

  // The most the heap grew above its level at construction, so far.
  std::size_t peak() const;
};

}  // namespace quorlex_bench
