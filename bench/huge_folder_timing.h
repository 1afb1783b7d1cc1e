#pragma once

// Clocks and the statistics of the huge-folder benchmark.

#include <windows.h>

#include <algorithm>
#include <vector>

class Stopwatch {
public:
  Stopwatch() { Restart(); }
  void Restart() { QueryPerformanceCounter(&start_); }

  double Seconds() const {
    LARGE_INTEGER now;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart - start_.QuadPart) / static_cast<double>(frequency.QuadPart);
  }

private:
  LARGE_INTEGER start_{};
};

template <typename Work> double TimeOnce(Work work) {
  const Stopwatch stopwatch;
  work();
  return stopwatch.Seconds();
}

// Repeated measurements of one quantity; the median is what the tables show, because a single
// slow run (another process, the file system flushing) should not move it.
class Samples {
public:
  void Add(double value) { values_.push_back(value); }
  bool Empty() const { return values_.empty(); }
  std::size_t Count() const { return values_.size(); }

  double Median() const {
    std::vector<double> sorted = values_;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t middle = sorted.size() / 2;
    return sorted.size() % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
  }

private:
  std::vector<double> values_;
};
