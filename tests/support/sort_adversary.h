#pragma once

#include <cstddef>
#include <numeric>
#include <span>
#include <vector>

// McIlroy's adversary ("A Killer Adversary for Quicksort", 1999): runs a sort over n items whose
// values it decides only when a comparison forces it, always so that the pivot candidate comes
// out small. The values it settles on are an input the same sort does as badly on as it can.
// `sort(std::span<std::size_t>, less)` must sort by `less` alone.
// Returns the input: element i is the rank (0 to n-1) of the item at position i.
template <class Sort> std::vector<std::size_t> AdversaryOrder(std::size_t n, Sort sort) {
  const std::size_t gas = n; // not yet decided; greater than every decided value
  std::vector<std::size_t> value(n, gas);
  std::size_t decided = 0;
  std::size_t candidate = n;
  auto decide = [&](std::size_t item) { value[item] = decided++; };
  auto less = [&](std::size_t x, std::size_t y) {
    if (value[x] == gas && value[y] == gas)
      decide(x == candidate ? x : y);
    if (value[x] == gas)
      candidate = x;
    else if (value[y] == gas)
      candidate = y;
    return value[x] < value[y];
  };
  std::vector<std::size_t> items(n);
  std::iota(items.begin(), items.end(), std::size_t{0});
  sort(std::span<std::size_t>(items), less);
  for (std::size_t &v : value) {
    if (v == gas)
      v = decided++;
  }
  return value;
}
