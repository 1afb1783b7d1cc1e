#include "helpers/entry_sort.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <utility>

namespace {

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
      const std::wstring pivot = entries[(low + high) / 2];
      do {
        while (entries[i] < pivot)
          ++i;
        while (pivot < entries[j])
          --j;
        if (i <= j) {
          std::swap(entries[i], entries[j]);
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
