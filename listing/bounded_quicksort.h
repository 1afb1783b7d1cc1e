#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <limits>
#include <span>
#include <type_traits>
#include <utility>

// The entry sort's algorithm for any element type and order: an iterative quicksort on the
// middle element that handles the smaller part of each partition first and defers the larger one
// on a fixed stack of 128 ranges, so it needs no recursion and allocates nothing.
//
// A quicksort is quadratic on an order made against it, and a folder on a FAT or exFAT stick
// lists its entries in the order they were written, so whoever writes the stick chooses it. A
// range partitioned more often than twice the logarithm of the whole length is therefore heap
// sorted instead: n log n in the worst case, while ordinary orders never reach the limit and
// keep the quicksort's speed.
namespace bounded_quicksort {

struct Range {
  std::ptrdiff_t low;
  std::ptrdiff_t high;
  std::size_t depth; // partitions made on the way to this range
};

// Pending ranges. Each deferred range is at least as long as the one sorted next, so the range
// in hand halves between pushes and 128 slots outlast any array that fits in memory.
class RangeStack {
public:
  void Push(Range range) {
    assert(count_ < slots_.size());
    slots_[count_++] = range;
    deepest_ = std::max(deepest_, count_);
  }
  Range Pop() { return slots_[--count_]; }
  bool Empty() const { return count_ == 0; }
  std::size_t Deepest() const { return deepest_; }

private:
  std::array<Range, 128> slots_{};
  std::size_t count_ = 0;
  std::size_t deepest_ = 0;
};

// Elements partitioned between two calls of the caller's look: a few milliseconds of work.
constexpr std::size_t kElementsBetweenLooks = 1 << 16;

// The depth past which a range is heap sorted: 2 floor(log2 n), as introsort uses.
inline std::size_t DepthLimitFor(std::size_t length) { return 2 * static_cast<std::size_t>(std::bit_width(length)); }

constexpr std::size_t kNoDepthLimit = std::numeric_limits<std::size_t>::max();

} // namespace bounded_quicksort

// Sorts `items` ascending by `less`, heap sorting a range once `depthLimit` partitions led to it
// (DepthLimitFor the length; kNoDepthLimit measures the plain quicksort). Returns the most ranges
// the stack held at once, never more than log2 of the length. look, when given, runs every
// kElementsBetweenLooks elements partitioned (QueueLook, listing/queue_look.h).
template <class T, class Less, class Look = std::nullptr_t>
std::size_t BoundedQuicksort(std::span<T> items, Less less, std::size_t depthLimit, const Look &look = nullptr) {
  using namespace bounded_quicksort;
  if (items.size() < 2)
    return 0;
  std::size_t sinceLook = 0;
  RangeStack pending;
  pending.Push({0, static_cast<std::ptrdiff_t>(items.size()) - 1, 0});
  while (!pending.Empty()) {
    auto [low, high, depth] = pending.Pop();
    do {
      if (depth >= depthLimit) {
        auto first = items.begin() + low;
        auto last = items.begin() + high + 1;
        std::make_heap(first, last, less);
        std::sort_heap(first, last, less);
        break;
      }
      ++depth;
      if constexpr (!std::is_same_v<Look, std::nullptr_t>) {
        sinceLook += static_cast<std::size_t>(high - low + 1);
        if (sinceLook >= kElementsBetweenLooks && look) {
          sinceLook = 0;
          look();
        }
      }
      std::ptrdiff_t i = low;
      std::ptrdiff_t j = high;
      // The pivot is followed through the swaps instead of copied, which would cost an
      // allocation per partition for texts.
      std::ptrdiff_t pivot = (low + high) / 2;
      do {
        while (less(items[i], items[pivot]))
          ++i;
        while (less(items[pivot], items[j]))
          --j;
        if (i <= j) {
          std::swap(items[i], items[j]);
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
          pending.Push({i, high, depth});
        high = j;
      } else {
        if (low < j)
          pending.Push({low, j, depth});
        low = i;
      }
    } while (low < high);
  }
  return pending.Deepest();
}
