// Measures the folder listing and the entry sort on large folders: listing time against the bare
// platform search, per-record time at two folder sizes, sort time against std::sort, and the
// memory one large listing takes. Prints ratios measured in this one run.
//   listing_bench [small large]   file counts of the two folders (default 10000 100000)
#include "bench/huge_folder_timing.h"
#include "bench/sample_folder.h"
#include "demo/console_output.h"
#include "helpers/text_helpers.h"
#include "tests/support/entry_sort.h"
#include "tests/support/folder_listing.h"
#include "tests/support/temp_folder.h"
#include "win/unique_handle.h"

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdio>
#include <cwchar>
#include <exception>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr int kRepetitions = 3;
constexpr std::size_t kDefaultSmallCount = 10'000;
constexpr std::size_t kDefaultLargeCount = 100'000;
constexpr double kMegabyte = 1024.0 * 1024.0;

// The shortest of several runs is kept: the others carry the noise of whatever else the machine
// did. The methods compared take turns within each round, so that a busy spell hits all of them
// alike instead of every run of one.
void KeepShortest(double &best, double seconds) { best = std::min(best, seconds); }

// The platform's search alone, with the flags the listing uses: the floor for any listing.
std::size_t CountRecords(const std::wstring &folder) {
  WIN32_FIND_DATAW record;
  const UniqueFindHandle search(FindFirstFileExW((WithBackslash(folder) + L"*.*").c_str(), FindExInfoBasic, &record,
                                                 FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
  std::size_t count = 0;
  bool more = static_cast<bool>(search);
  while (more) {
    ++count;
    more = FindNextFileW(search.get(), &record) != FALSE;
  }
  return count;
}

// The search plus building and storing one full-path text per record, without the listing's
// filtering: tells the cost of the entries themselves apart from the rest of the listing.
void StoreRecords(const std::wstring &folder, std::vector<std::wstring> &entries) {
  const std::wstring prefix = WithBackslash(folder);
  WIN32_FIND_DATAW record;
  const UniqueFindHandle search(FindFirstFileExW((prefix + L"*.*").c_str(), FindExInfoBasic, &record,
                                                 FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
  bool more = static_cast<bool>(search);
  while (more) {
    entries.push_back(prefix + record.cFileName);
    more = FindNextFileW(search.get(), &record) != FALSE;
  }
}

struct ListingTimes {
  std::size_t records = 0;    // what the platform's search returns, "." and ".." included
  std::size_t allEntries = 0; // ListFolder's entries with "*.*"
  std::size_t txtEntries = 0; // ListFolder's entries with "*.TXT"
  double bare = 0;
  double stored = 0;
  double listAll = 0;
  double listTxt = 0;
};

// The entries are freed outside the timings: neither listing frees them itself.
double TimeStoring(const std::wstring &folder) {
  std::vector<std::wstring> entries;
  return TimeOnce([&] { StoreRecords(folder, entries); });
}

double TimeListing(const std::wstring &folder, std::wstring_view pattern, std::size_t &entryCount) {
  std::vector<std::wstring> entries;
  const double seconds = TimeOnce([&] { entries = ListFolder(folder, false, pattern); });
  entryCount = entries.size();
  return seconds;
}

ListingTimes TimeListings(const std::wstring &folder) {
  ListingTimes times;
  times.records = CountRecords(folder); // the first pass over a folder also fills the file system's caches
  times.bare = times.stored = times.listAll = times.listTxt = std::numeric_limits<double>::infinity();
  for (int round = 0; round < kRepetitions; ++round) {
    KeepShortest(times.bare, TimeOnce([&] { CountRecords(folder); }));
    KeepShortest(times.stored, TimeStoring(folder));
    KeepShortest(times.listAll, TimeListing(folder, L"*.*", times.allEntries));
    KeepShortest(times.listTxt, TimeListing(folder, L"*.TXT", times.txtEntries));
  }
  return times;
}

void PrintListingRow(std::size_t entries, const char *method, double seconds, const ListingTimes &times) {
  std::printf("  %9zu  %-26s %10.4f %12.3f %10.2f\n", entries, method, seconds,
              seconds / static_cast<double>(times.records) * 1e6, seconds / times.bare);
}

void PrintListingTimes(const ListingTimes &times) {
  PrintListingRow(times.records, "bare FindNextFileW loop", times.bare, times);
  PrintListingRow(times.records, "bare loop + entry texts", times.stored, times);
  PrintListingRow(times.allEntries, "ListFolder \"*.*\"", times.listAll, times);
  PrintListingRow(times.txtEntries, "ListFolder \"*.TXT\"", times.listTxt, times);
}

// Per-record time in the large folder over that in the small one.
double Growth(double smallSeconds, const ListingTimes &small, double largeSeconds, const ListingTimes &large) {
  return (largeSeconds / static_cast<double>(large.records)) / (smallSeconds / static_cast<double>(small.records));
}

void PrintLinearity(const ListingTimes &small, const ListingTimes &large) {
  std::printf("\n2. Linearity: time per record at %zu records over that at %zu (1 = linear, %.0f = quadratic)\n",
              large.records, small.records, static_cast<double>(large.records) / static_cast<double>(small.records));
  std::printf("  %-26s %8.2f\n", "bare FindNextFileW loop", Growth(small.bare, small, large.bare, large));
  std::printf("  %-26s %8.2f\n", "bare loop + entry texts", Growth(small.stored, small, large.stored, large));
  std::printf("  %-26s %8.2f\n", "ListFolder \"*.*\"", Growth(small.listAll, small, large.listAll, large));
  std::printf("  %-26s %8.2f\n", "ListFolder \"*.TXT\"", Growth(small.listTxt, small, large.listTxt, large));
}

// The private bytes are read as the commit charge, which Windows reports as the same number and
// which, unlike PrivateUsage, Wine fills in.
struct MemorySample {
  std::size_t workingSet = 0;
  std::size_t peakWorkingSet = 0;
  std::size_t privateBytes = 0;
  std::size_t peakPrivateBytes = 0;
};

MemorySample SampleMemory() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof(counters);
  CheckWin32(GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters)) != FALSE, "GetProcessMemoryInfo");
  return {counters.WorkingSetSize, counters.PeakWorkingSetSize, counters.PagefileUsage, counters.PeakPagefileUsage};
}

struct MemoryUse {
  MemorySample before;
  MemorySample after;      // with the entries still held
  std::size_t payload = 0; // the entries' text objects and characters, the least any list needs
  std::size_t entries = 0;
};

// Lists the large folder once and keeps the entries for the sort. This runs before any other
// large allocation, so that the peaks belong to this listing and freed heap is not reused.
MemoryUse MeasureListingMemory(const std::wstring &folder, std::vector<std::wstring> &entries) {
  MemoryUse use;
  use.before = SampleMemory();
  entries = ListFolder(folder, false, L"*.*");
  use.after = SampleMemory();
  use.entries = entries.size();
  use.payload = entries.capacity() * sizeof(std::wstring);
  for (const std::wstring &entry : entries)
    use.payload += (entry.capacity() + 1) * sizeof(wchar_t);
  return use;
}

void PrintMemoryRow(const char *what, std::size_t before, std::size_t after, std::size_t entries) {
  const double growth = after >= before ? static_cast<double>(after - before) : -static_cast<double>(before - after);
  std::printf("  %-38s %9.1f %9.1f %9.1f %10.1f\n", what, static_cast<double>(before) / kMegabyte,
              static_cast<double>(after) / kMegabyte, growth / kMegabyte, growth / static_cast<double>(entries));
}

void PrintMemory(const MemoryUse &use) {
  std::printf("\n4. Memory of one ListFolder \"*.*\" of %zu entries\n", use.entries);
  std::printf("  %-38s %9s %9s %9s %10s\n", "", "before MB", "after MB", "growth MB", "bytes/entry");
  PrintMemoryRow("peak working set", use.before.workingSet, use.after.peakWorkingSet, use.entries);
  PrintMemoryRow("working set, entries held", use.before.workingSet, use.after.workingSet, use.entries);
  PrintMemoryRow("peak private bytes", use.before.privateBytes, use.after.peakPrivateBytes, use.entries);
  PrintMemoryRow("private bytes, entries held", use.before.privateBytes, use.after.privateBytes, use.entries);
  PrintMemoryRow("entry texts and vector (payload)", 0, use.payload, use.entries);
  // The peak covers the whole process; only a new one belongs to the listing alone.
  if (use.after.peakWorkingSet <= use.before.peakWorkingSet)
    std::printf("  (the working set had peaked at %.1f MB before the listing; its peak growth is an upper bound)\n",
                static_cast<double>(use.before.peakWorkingSet) / kMegabyte);
  if (use.before.peakPrivateBytes == use.before.privateBytes && use.after.peakPrivateBytes == use.after.privateBytes)
    std::printf("  (this system keeps no separate peak of the private bytes: the peak row shows the current value)\n");
}

struct SortTimes {
  double sortEntries = 0;
  double standardSort = 0;
  std::size_t deepest = 0;
  bool sorted = true;
};

// Sorts a fresh copy of the input, made and checked outside the timing. Every sort starts from a
// copy made the same way, so that all of them find the texts laid out alike in memory.
template <typename Sort> double TimeSort(const std::vector<std::wstring> &input, Sort sort, bool &sorted) {
  std::vector<std::wstring> work = input;
  const double seconds = TimeOnce([&] { sort(work); });
  sorted = sorted && std::is_sorted(work.begin(), work.end());
  return seconds;
}

SortTimes TimeSorts(const std::vector<std::wstring> &input) {
  SortTimes times;
  times.sortEntries = times.standardSort = std::numeric_limits<double>::infinity();
  const auto sortEntries = [&](std::vector<std::wstring> &work) { times.deepest = SortEntries(work); };
  const auto standardSort = [](std::vector<std::wstring> &work) { std::sort(work.begin(), work.end()); };
  for (int round = 0; round < kRepetitions; ++round) {
    KeepShortest(times.sortEntries, TimeSort(input, sortEntries, times.sorted));
    KeepShortest(times.standardSort, TimeSort(input, standardSort, times.sorted));
  }
  return times;
}

void PrintSortRow(const char *order, const std::vector<std::wstring> &input) {
  const SortTimes times = TimeSorts(input);
  const std::size_t floorLog2 = std::bit_width(input.size()) - 1;
  std::printf("  %-10s %12.4f %12.4f %8.2f %9zu %9zu%s\n", order, times.sortEntries, times.standardSort,
              times.sortEntries / times.standardSort, times.deepest, floorLog2, times.sorted ? "" : "  NOT SORTED");
}

std::size_t CountDescents(const std::vector<std::wstring> &entries) {
  std::size_t descents = 0;
  for (std::size_t index = 1; index < entries.size(); ++index)
    descents += entries[index] < entries[index - 1] ? 1 : 0;
  return descents;
}

void PrintSorts(std::vector<std::wstring> entries) {
  std::printf("\n3. Sorting %zu entries (best of %d; seconds)\n", entries.size(), kRepetitions);
  // How far the platform's order is from sorted explains how the sorts fare on it.
  std::printf("  (neighbouring entries the wrong way round in the listing's order: %zu)\n", CountDescents(entries));
  std::printf("  %-10s %12s %12s %8s %9s %9s\n", "order", "SortEntries", "std::sort", "ratio", "deepest", "log2 N");
  PrintSortRow("listing", entries);
  std::sort(entries.begin(), entries.end());
  PrintSortRow("sorted", entries);
  std::reverse(entries.begin(), entries.end());
  PrintSortRow("reversed", entries);
  std::mt19937 generator(20240601); // fixed, so that runs compare
  std::shuffle(entries.begin(), entries.end(), generator);
  PrintSortRow("shuffled", entries);
}

bool ParseCount(const wchar_t *text, std::size_t &count) {
  wchar_t *end = nullptr;
  const unsigned long long value = std::wcstoull(text, &end, 10);
  if (end == text || *end != L'\0' || value == 0)
    return false;
  count = static_cast<std::size_t>(value);
  return true;
}

std::wstring TimedSampleFolder(const std::wstring &parent, std::wstring_view name, std::size_t fileCount) {
  std::printf("Creating %zu empty files and %d folders in %s ...", fileCount, kSubFolders, ToUtf8(name).c_str());
  std::fflush(stdout);
  const Stopwatch creation;
  std::wstring folder = CreateSampleFolder(parent, name, fileCount);
  std::printf(" %.1f s\n", creation.Seconds());
  std::fflush(stdout);
  return folder;
}

void Run(std::size_t smallCount, std::size_t largeCount) {
  const TempFolder scratch;
  std::printf("Listing benchmark, %zu-bit, in %s\n", sizeof(void *) * 8, ToUtf8(scratch.Path()).c_str());
  const std::wstring smallFolder = TimedSampleFolder(scratch.Path(), L"small", smallCount);
  const std::wstring largeFolder = TimedSampleFolder(scratch.Path(), L"large", largeCount);

  std::vector<std::wstring> largeListing;
  const MemoryUse memory = MeasureListingMemory(largeFolder, largeListing);
  const ListingTimes small = TimeListings(smallFolder);
  const ListingTimes large = TimeListings(largeFolder);

  std::printf("\n1. Listing speed (best of %d; per record = per result of the platform's search)\n", kRepetitions);
  std::printf("  %9s  %-26s %10s %12s %10s\n", "entries", "method", "seconds", "us/record", "vs bare");
  PrintListingTimes(small);
  PrintListingTimes(large);
  PrintLinearity(small, large);
  std::fflush(stdout);
  PrintSorts(std::move(largeListing));
  PrintMemory(memory);

  std::printf("\nRemoving the files ...");
  std::fflush(stdout);
  const Stopwatch removal;
  RemoveTree(smallFolder);
  RemoveTree(largeFolder);
  std::printf(" %.1f s\n", removal.Seconds());
}

} // namespace

int wmain(int argc, wchar_t **argv) {
  std::size_t smallCount = kDefaultSmallCount;
  std::size_t largeCount = kDefaultLargeCount;
  if (argc > 3 || (argc > 1 && !ParseCount(argv[1], smallCount)) || (argc > 2 && !ParseCount(argv[2], largeCount))) {
    std::fprintf(stderr, "usage: listing_bench [small large]   file counts (default %zu %zu)\n", kDefaultSmallCount,
                 kDefaultLargeCount);
    return 2;
  }
  try {
    Run(smallCount, largeCount);
  } catch (const std::exception &error) {
    std::fprintf(stderr, "\nlisting_bench: %s\n", error.what());
    return 1;
  }
  return 0;
}
