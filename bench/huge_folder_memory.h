#pragma once

// The process's memory counters, for the growth per listed entry.

#include <cstddef>

struct MemorySample {
  std::size_t workingSet = 0;
  std::size_t privateBytes = 0;
};

// Private bytes are read as the commit charge: Windows reports the same number, and Wine, unlike
// for PrivateUsage, fills it in.
MemorySample SampleMemory();

// Growth from one sample to a later one; negative when memory was given back.
struct MemoryGrowth {
  double workingSet = 0;
  double privateBytes = 0;
};

MemoryGrowth GrowthBetween(const MemorySample &before, const MemorySample &after);
