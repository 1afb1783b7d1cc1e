#pragma once

#include "listing/bounded_quicksort.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

// Items that arrive in batches, put in order as they come: a batch is sorted when it ends, unless
// it is in order already, and joins the run before it when it goes on from it. A run is merged
// with the one before it as soon as it is at least as long, so the runs halve in length from the
// first to the last and most merging happens while later batches arrive; the end merges the few
// left. A file system that hands out its names in order costs one comparison per name and no
// merge; any other order n log n in all (the batches' sort is bounded_quicksort.h's).
template <class T> class SortedRuns {
public:
  std::vector<T> &Items() noexcept { return items_; }
  const std::vector<T> &Items() const noexcept { return items_; }
  void Add(const T &item) { items_.push_back(item); }
  std::size_t Runs() const noexcept { return runStarts_.size(); }

  // Puts the items added since the last call in order and into a run.
  template <class Less> void EndBatch(const Less &less) {
    const std::size_t begin = batchStart_;
    const std::size_t end = items_.size();
    assert(begin <= end && "items are only added between two batches' ends");
    batchStart_ = end;
    if (begin == end)
      return;
    const std::span<T> batch(items_.data() + begin, end - begin);
    if (!std::is_sorted(batch.begin(), batch.end(), less))
      BoundedQuicksort(batch, less, bounded_quicksort::DepthLimitFor(batch.size()));
    assert(std::is_sorted(batch.begin(), batch.end(), less));
    if (runStarts_.empty() || less(batch.front(), items_[begin - 1]))
      runStarts_.push_back(begin);
    assert(runStarts_.front() == 0 && "the first run starts at the first item");
    while (runStarts_.size() >= 2 && end - runStarts_.back() >= runStarts_.back() - runStarts_[runStarts_.size() - 2])
      MergeLastTwo(less);
  }

  // Ends the last batch and merges the runs left, the shortest first, into one.
  template <class Less> void Finish(const Less &less) {
    EndBatch(less);
    while (runStarts_.size() >= 2)
      MergeLastTwo(less);
  }

private:
  // The last run into the one before it, through a buffer as long as the last. Both runs are
  // in order, each up to the next run's start or the end, and neither is empty.
  template <class Less> void MergeLastTwo(const Less &less) {
    assert(runStarts_.size() >= 2);
    const std::size_t middle = runStarts_.back();
    runStarts_.pop_back();
    const std::size_t first = runStarts_.back();
    const auto begin = items_.begin();
    assert(first < middle && middle < items_.size());
    assert(std::is_sorted(begin + first, begin + middle, less) && std::is_sorted(begin + middle, items_.end(), less));
    if (!less(items_[middle], items_[middle - 1]))
      return; // already in order across the seam
    buffer_.assign(begin + middle, items_.end());
    // From the back: the buffer holds the later run, the earlier one moves up as needed.
    auto out = items_.end();
    auto left = begin + middle;
    auto right = buffer_.end();
    while (right != buffer_.begin()) {
      if (left != begin + first && less(*(right - 1), *(left - 1)))
        *--out = *--left;
      else
        *--out = *--right;
    }
    buffer_.clear();
  }

  std::vector<T> items_;
  std::vector<T> buffer_;
  std::vector<std::size_t> runStarts_;
  std::size_t batchStart_ = 0;
};
