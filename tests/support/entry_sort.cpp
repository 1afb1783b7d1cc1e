#include "tests/support/entry_sort.h"

#include "listing/bounded_quicksort.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// The order of std::wstring's operator<, found a machine word at a time: entries of one listing
// share their folder's path, so most of each comparison is the common front, and the runtime's
// wmemcmp walks it one code unit after the other.
bool EntryLess(const std::wstring &a, const std::wstring &b) noexcept {
  using Word = std::uint64_t;
  constexpr std::size_t kUnitsPerWord = sizeof(Word) / sizeof(wchar_t);
  const std::size_t common = std::min(a.size(), b.size());
  const wchar_t *left = a.data();
  const wchar_t *right = b.data();
  std::size_t k = 0;
  for (; k + kUnitsPerWord <= common; k += kUnitsPerWord) {
    Word leftWord;
    Word rightWord;
    std::memcpy(&leftWord, left + k, sizeof(Word));
    std::memcpy(&rightWord, right + k, sizeof(Word));
    if (leftWord != rightWord)
      break;
  }
  for (; k < common; ++k) {
    if (left[k] != right[k])
      return std::char_traits<wchar_t>::lt(left[k], right[k]);
  }
  return a.size() < b.size();
}

std::size_t SortEntries(std::span<std::wstring> entries, const QueueLook &look) {
  return BoundedQuicksort(entries, EntryLess, bounded_quicksort::DepthLimitFor(entries.size()), look);
}
