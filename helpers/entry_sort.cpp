#include "helpers/entry_sort.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// The order of std::wstring's operator<, found a machine word at a time: entries of one listing
// share their folder's path, so most of each comparison is the common front, and the runtime's
// wmemcmp walks it one code unit after the other.
bool CodeUnitLess(const std::wstring &a, const std::wstring &b) noexcept {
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

struct Range {
  std::ptrdiff_t low;
  std::ptrdiff_t high;
};

// Pending ranges. Each deferred range is at least as long as the one sorted next, so the range
// in hand halves between pushes and 128 slots outlast any array that fits in memory.
class RangeStack {
public:
  void Push(Range range) {
    assert(count_ < slots_.size());
    slots_[count_++] = range;
    if (count_ > deepest_)
      deepest_ = count_;
  }
  Range Pop() { return slots_[--count_]; }
  bool Empty() const { return count_ == 0; }
  std::size_t Deepest() const { return deepest_; }

private:
  std::array<Range, 128> slots_{};
  std::size_t count_ = 0;
  std::size_t deepest_ = 0;
};

} // namespace

std::size_t SortEntries(std::span<std::wstring> entries) {
  if (entries.size() < 2)
    return 0;
  RangeStack pending;
  pending.Push({0, static_cast<std::ptrdiff_t>(entries.size()) - 1});
  while (!pending.Empty()) {
    auto [low, high] = pending.Pop();
    do {
      std::ptrdiff_t i = low;
      std::ptrdiff_t j = high;
      // The pivot is followed through the swaps instead of copied, which would cost an
      // allocation per partition.
      std::ptrdiff_t pivot = (low + high) / 2;
      do {
        while (CodeUnitLess(entries[i], entries[pivot]))
          ++i;
        while (CodeUnitLess(entries[pivot], entries[j]))
          --j;
        if (i <= j) {
          std::swap(entries[i], entries[j]);
          if (pivot == i)
            pivot = j;
          else if (pivot == j)
            pivot = i;
          ++i;
          --j;
        }
      } while (i <= j);
      if (j - low < high - i) {
        if (i < high)
          pending.Push({i, high});
        high = j;
      } else {
        if (low < j)
          pending.Push({low, j});
        low = i;
      }
    } while (low < high);
  }
  return pending.Deepest();
}
