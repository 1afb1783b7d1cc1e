#include "bench/huge_folder_memory.h"

#include "tests/support/temp_folder.h"

#include <windows.h>

#include <psapi.h>

#include <vector>

namespace {

double Difference(std::size_t before, std::size_t after) {
  return after >= before ? static_cast<double>(after - before) : -static_cast<double>(before - after);
}

std::size_t HeapBytesInUse() {
  std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + 16);
  const DWORD count = GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
  CheckWin32(count != 0 && count <= heaps.size(), "GetProcessHeaps");
  std::size_t inUse = 0;
  for (DWORD index = 0; index < count; ++index) {
    if (HeapLock(heaps[index]) == FALSE)
      continue;
    PROCESS_HEAP_ENTRY entry{};
    while (HeapWalk(heaps[index], &entry) != FALSE) {
      if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0)
        inUse += entry.cbData;
    }
    HeapUnlock(heaps[index]);
  }
  return inUse;
}

} // namespace

MemorySample SampleMemory() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof(counters);
  CheckWin32(GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters)) != FALSE, "GetProcessMemoryInfo");
  return {counters.WorkingSetSize, counters.PagefileUsage, HeapBytesInUse()};
}

MemoryGrowth GrowthBetween(const MemorySample &before, const MemorySample &after) {
  return {Difference(before.workingSet, after.workingSet), Difference(before.privateBytes, after.privateBytes),
          Difference(before.heapInUse, after.heapInUse)};
}
