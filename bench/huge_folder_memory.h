#pragma once

// The process's memory counters, for the growth per listed entry.

#include <cstddef>

struct MemorySample {
  std::size_t workingSet = 0;
  std::size_t privateBytes = 0;
  std::size_t heapInUse = 0; // bytes of the live blocks of every heap of the process
};

// Private bytes are read as the commit charge: Windows reports the same number, and Wine, unlike
// for PrivateUsage, fills it in. The private bytes keep what the heap holds on to after a free;
// the live heap blocks tell what is still in use. Walking the heaps takes a while for big ones.
MemorySample SampleMemory();

// Growth from one sample to a later one; negative when memory was given back.
struct MemoryGrowth {
  double workingSet = 0;
  double privateBytes = 0;
  double heapInUse = 0;
};

MemoryGrowth GrowthBetween(const MemorySample &before, const MemorySample &after);
