// SortEntries: the same order as std::sort by code unit, and a stack within log2 of the length.
#include "tests/fuzz/fuzz_input.h"
#include "tests/support/entry_sort.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::vector<std::wstring> entries = PiecesOf(UnitsOf(data, size));
  std::vector<std::wstring> expected = entries;
  std::sort(expected.begin(), expected.end());
  const std::size_t deepest = SortEntries(entries);
  if (entries != expected)
    std::abort();
  if (entries.size() > 1 && deepest > static_cast<std::size_t>(std::bit_width(entries.size()) - 1))
    std::abort();
  return 0;
}
