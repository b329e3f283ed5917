// Memory a long-running program has freed stays with the allocator, which
// keeps it for later allocations and gives back only what lies at the top
// of its heaps. After an action that built and dropped something large (a
// candidate list of tens of thousands of names), the freed pages are handed
// back here, so that the program's own memory returns to what it was.
#pragma once

namespace zelkova {

// Fixes the allocator's thresholds at their starting values: a block of
// 128 KiB or more is mapped by itself and goes back to the system when
// freed, and free memory at the top of a heap goes back beyond 128 KiB.
// Left to grow with the largest block freed (the allocator's default), they
// would keep the few MiB of a long list resident after it has gone.
void KeepAllocatorThresholds();

// Returns the pages of the allocator's free memory to the system, from
// inside its heaps too. Costs up to about a millisecond.
void ReleaseFreedMemory();

}  // namespace zelkova
