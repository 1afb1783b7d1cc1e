#include "bench/huge_folder_memory.h"

#include "tests/support/temp_folder.h"

#include <windows.h>

#include <psapi.h>

namespace {

double Difference(std::size_t before, std::size_t after) {
  return after >= before ? static_cast<double>(after - before) : -static_cast<double>(before - after);
}

} // namespace

MemorySample SampleMemory() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof(counters);
  CheckWin32(GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters)) != FALSE, "GetProcessMemoryInfo");
  return {counters.WorkingSetSize, counters.PagefileUsage};
}

MemoryGrowth GrowthBetween(const MemorySample &before, const MemorySample &after) {
  return {Difference(before.workingSet, after.workingSet), Difference(before.privateBytes, after.privateBytes)};
}
