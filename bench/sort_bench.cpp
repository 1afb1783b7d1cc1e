// Measures SortEntries on 100,000 names in three orders: shuffled, the order an ordinary folder
// lists in, and an order made against the sort by McIlroy's adversary. Beside it the same
// quicksort without its depth limit (the sort as it was) and std::sort, all in this one run.
// Then the dialog's own way on the same orders: the names into one arena, each batch put in
// order as it ends and the runs merged (EntryCollector), against the same arena sorted once
// after the read; with the part that is left once the last batch is read, which nothing hides.
//   sort_bench [count]   (default 100000)
#include "bench/huge_folder_timing.h"
#include "listing/bounded_quicksort.h"
#include "listing/entry_collector.h"
#include "tests/support/entry_sort.h"
#include "tests/support/sort_adversary.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using Entries = std::vector<std::wstring>;
constexpr int kRounds = 5;

// Entry texts as a listing makes them, in the order of the ranks given: rank r is the r-th
// smallest of the texts.
Entries EntriesOfRanks(const std::vector<std::size_t> &ranks) {
  Entries entries;
  entries.reserve(ranks.size());
  for (std::size_t rank : ranks) {
    wchar_t name[64];
    std::swprintf(name, 64, L"C:\\Users\\someone\\Music\\track %07zu.mp3", rank);
    entries.emplace_back(name);
  }
  return entries;
}

std::vector<std::size_t> Identity(std::size_t count) {
  std::vector<std::size_t> ranks(count);
  for (std::size_t i = 0; i < count; ++i)
    ranks[i] = i;
  return ranks;
}

struct Sorter {
  const char *name;
  void (*sort)(Entries &);
};

void Bounded(Entries &entries) { SortEntries(entries); }
void Plain(Entries &entries) {
  BoundedQuicksort(std::span<std::wstring>(entries), EntryLess, bounded_quicksort::kNoDepthLimit);
}
void Standard(Entries &entries) { std::sort(entries.begin(), entries.end(), EntryLess); }

// The median of kRounds sorts of fresh copies, in seconds.
double MedianSeconds(const Entries &input, void (*sort)(Entries &), double budget) {
  Samples samples;
  for (int round = 0; round < kRounds; ++round) {
    Entries copy = input;
    const double seconds = TimeOnce([&] { sort(copy); });
    if (!std::is_sorted(copy.begin(), copy.end(), EntryLess)) {
      std::fprintf(stderr, "not sorted\n");
      std::exit(1); // NOLINT(concurrency-mt-unsafe): the benchmark runs one thread
    }
    samples.Add(seconds);
    if (seconds > budget)
      break; // one quadratic run tells enough
  }
  return samples.Median();
}

// A megabyte of the system's directory records holds about this many such names.
constexpr std::size_t kNamesPerBatch = 8000;
const wchar_t kPrefix[] = L"C:\\Users\\someone\\Music\\";

std::vector<std::wstring> NamesOfRanks(const std::vector<std::size_t> &ranks) {
  std::vector<std::wstring> names;
  names.reserve(ranks.size());
  for (std::size_t rank : ranks) {
    wchar_t name[64];
    std::swprintf(name, 64, L"track %07zu.mp3", rank);
    names.emplace_back(name);
  }
  return names;
}

struct ArenaTimes {
  Samples whole; // from the first name to the entries in order
  Samples tail;  // what is left after the last batch: its sort, the merge (or the one sort)
};

// The names through the collector in batches; ordered: each batch in order as it ends, else the
// references sorted once at the end.
void TimeArena(const std::vector<std::wstring> &names, bool batchesInOrder, ArenaTimes &times) {
  const Stopwatch whole;
  EntryCollector collector(kPrefix, false, L"*.*",
                           batchesInOrder ? EntryArrangement::Ordered : EntryArrangement::AsListed);
  for (std::size_t i = 0; i < names.size(); ++i) {
    collector.Take(names[i], false);
    if ((i + 1) % kNamesPerBatch == 0)
      collector.EndBatch();
  }
  const Stopwatch tail;
  FolderEntries listed = std::move(collector).Entries();
  const EntryOrder order(listed.prefix, listed.names);
  if (!batchesInOrder)
    BoundedQuicksort(std::span<EntryRef>(listed.entries), order,
                     bounded_quicksort::DepthLimitFor(listed.entries.size()));
  times.tail.Add(tail.Seconds());
  times.whole.Add(whole.Seconds());
  if (!std::is_sorted(listed.entries.begin(), listed.entries.end(), order)) {
    std::fprintf(stderr, "not sorted\n");
    std::exit(1); // NOLINT(concurrency-mt-unsafe): the benchmark runs one thread
  }
}

void PrintArenaTable(const std::vector<std::pair<const char *, std::vector<std::size_t>>> &orders) {
  std::printf("\nThe dialog's listing order from one arena of names, batches of %zu, median of %d runs, ms\n",
              kNamesPerBatch, kRounds);
  std::printf("%-34s %12s %12s %14s %14s\n", "order", "batches+merge", "its tail", "sort after read", "its tail");
  for (const auto &[name, ranks] : orders) {
    const std::vector<std::wstring> names = NamesOfRanks(ranks);
    ArenaTimes batches;
    ArenaTimes after;
    for (int round = 0; round < kRounds; ++round) {
      TimeArena(names, true, batches);
      TimeArena(names, false, after);
    }
    std::printf("%-34s %12.1f %12.1f %14.1f %14.1f\n", name, batches.whole.Median() * 1e3, batches.tail.Median() * 1e3,
                after.whole.Median() * 1e3, after.tail.Median() * 1e3);
  }
}

} // namespace

int main(int argc, char **argv) {
  const std::size_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100'000;
  std::vector<std::size_t> shuffled = Identity(count);
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(20261224));
  // NTFS and the ext4 folders Wine reads hand names back sorted or nearly; a FAT stick in the
  // order they were written, here by a program that wrote them in order with a few late ones.
  std::vector<std::size_t> written = Identity(count);
  std::rotate(written.begin(), written.begin() + static_cast<std::ptrdiff_t>(count / 10), written.end());
  const auto againstBounded = AdversaryOrder(count, [](std::span<std::size_t> items, auto less) {
    BoundedQuicksort(items, less, bounded_quicksort::DepthLimitFor(items.size()));
  });
  const auto againstPlain = AdversaryOrder(count, [](std::span<std::size_t> items, auto less) {
    BoundedQuicksort(items, less, bounded_quicksort::kNoDepthLimit);
  });
  const struct {
    const char *name;
    Entries entries;
  } orders[] = {{"shuffled", EntriesOfRanks(shuffled)},
                {"sorted (NTFS, ext4)", EntriesOfRanks(Identity(count))},
                {"as written, rotated", EntriesOfRanks(written)},
                {"adversary of SortEntries", EntriesOfRanks(againstBounded)},
                {"adversary of the plain quicksort", EntriesOfRanks(againstPlain)}};
  const Sorter sorters[] = {{"SortEntries", Bounded}, {"plain quicksort", Plain}, {"std::sort", Standard}};

  std::printf("Sorting %zu entries, median of %d runs, milliseconds\n\n", count, kRounds);
  std::printf("%-34s %14s %16s %12s %14s %14s\n", "order", "SortEntries", "plain quicksort", "std::sort",
              "ours / plain", "ours / std");
  double shuffledSeconds = 0;
  double worstAdversary = 0;
  for (const auto &order : orders) {
    double seconds[3];
    for (int s = 0; s < 3; ++s)
      seconds[s] = MedianSeconds(order.entries, sorters[s].sort, 5.0);
    std::printf("%-34s %14.1f %16.1f %12.1f %14.2f %14.2f\n", order.name, seconds[0] * 1e3, seconds[1] * 1e3,
                seconds[2] * 1e3, seconds[0] / seconds[1], seconds[0] / seconds[2]);
    if (order.name == orders[0].name)
      shuffledSeconds = seconds[0];
    else if (std::string(order.name).starts_with("adversary"))
      worstAdversary = std::max(worstAdversary, seconds[0]);
  }
  std::printf("\nSortEntries: worst adversary / shuffled = %.2f (target at most 3)\n",
              worstAdversary / shuffledSeconds);
  PrintArenaTable({{"shuffled", shuffled},
                   {"sorted (NTFS, ext4)", Identity(count)},
                   {"as written, rotated", written},
                   {"adversary of SortEntries", againstBounded}});
  return 0;
}
