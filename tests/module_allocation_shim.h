// Replaces malloc and free in the test program to count, and make fail, the
// allocations that code inside one loaded shared object makes. Not for
// sanitizer builds, whose runtime owns malloc.
#pragma once

namespace modhost::testing {

// Watches the shared object that holds `symbol`; null stops watching.
void watchAllocationsOf(const void* symbol);
// The n-th allocation of the watched object from now on (from 1) yields
// null; 0 lets all succeed.
void failWatchedAllocation(int n);
int watchedAllocations();
int watchedFrees();

}  // namespace modhost::testing
