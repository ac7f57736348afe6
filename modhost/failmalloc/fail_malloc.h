// An allocator shim for allocation-failure tests. Loaded before the C
// library (LD_PRELOAD, or linked into a test program), it passes every
// allocation through and, once armed, makes the n-th counted allocation
// fail (once, or from then on). Only allocations whose caller lies in the
// armed address range are counted, so a host can aim at one module's own
// calls. It also counts the live blocks of those callers, to find leaks.
#pragma once

#include <cstdint>

extern "C" {

// Count only callers in [start, end); 0, 0 counts every caller.
void failMallocSetRange(std::uintptr_t start, std::uintptr_t end);
// From now on, the n-th counted allocation (n from 1) returns null; with
// `persistent` every later one does too. n = 0 fails nothing but counts.
void failMallocArm(std::uint64_t n, int persistent);
void failMallocDisarm();
// Counted allocations since the last arm, and how many of them failed.
std::uint64_t failMallocCount();
std::uint64_t failMallocFailures();
// Blocks allocated by counted callers (while armed) and not yet freed.
std::int64_t failMallocLiveBlocks();
// True when this shim is the process's allocator.
int failMallocActive();
}
