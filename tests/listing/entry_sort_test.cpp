#include "listing/bounded_quicksort.h"
#include "tests/support/entry_sort.h"
#include "tests/support/sort_adversary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>
#include <string>
#include <vector>

namespace {

using Entries = std::vector<std::wstring>;

std::size_t FloorLog2(std::size_t n) { return std::bit_width(n) - 1; }

const Entries kSortedFolder = {
    L"<C:\\DATA\\Beta 2>", L"<C:\\DATA\\Beta>",  L"<C:\\DATA\\Data2>",   L"<C:\\DATA\\Data>", L"<C:\\DATA\\DataX>",
    L"<C:\\DATA\\Zeta>",   L"<C:\\DATA\\alpha>", L"C:\\DATA\\2.txt",     L"C:\\DATA\\B.TXT",  L"C:\\DATA\\Notes.doc",
    L"C:\\DATA\\_x.txt",   L"C:\\DATA\\a.txt",   L"C:\\DATA\\readme.txt"};

TEST(SortEntries, PutsFoldersFirstThenFilesByCodeUnit) {
  Entries entries = kSortedFolder;
  std::mt19937 random(7);
  for (int round = 0; round < 50; ++round) {
    std::shuffle(entries.begin(), entries.end(), random);
    SortEntries(entries);
    ASSERT_EQ(entries, kSortedFolder) << "round " << round;
  }
  Entries reversed(kSortedFolder.rbegin(), kSortedFolder.rend());
  SortEntries(reversed);
  EXPECT_EQ(reversed, kSortedFolder);
}

TEST(SortEntries, UpperCaseComesBeforeLowerCase) {
  Entries entries = {L"<C:\\D\\alpha>", L"<C:\\D\\ZETA>"};
  SortEntries(entries);
  EXPECT_EQ(entries, (Entries{L"<C:\\D\\ZETA>", L"<C:\\D\\alpha>"}));
}

TEST(SortEntries, ComparesUtf16CodeUnitsNotLocale) {
  // é (U+00E9) sorts after z; Ω (U+03A9) after é; CJK after both; a prefix before its extension.
  Entries entries = {L"日本", L"Ω", L"é", L"z", L"e", L"ab", L"a"};
  SortEntries(entries);
  EXPECT_EQ(entries, (Entries{L"a", L"ab", L"e", L"z", L"é", L"Ω", L"日本"}));
}

TEST(SortEntries, SmallArraysAreHandled) {
  Entries none;
  EXPECT_EQ(SortEntries(none), 0u);
  Entries one = {L"only"};
  SortEntries(one);
  EXPECT_EQ(one, Entries{L"only"});
  Entries two = {L"b", L"a"};
  SortEntries(two);
  EXPECT_EQ(two, (Entries{L"a", L"b"}));
}

// The number in eight digits, so that code-unit order is numeric order.
std::wstring Padded(std::size_t number) {
  const std::wstring digits = std::to_wstring(number);
  return std::wstring(8 - digits.size(), L'0') + digits;
}

Entries Numbered(std::size_t count) {
  Entries entries;
  for (std::size_t i = 0; i < count; ++i)
    entries.push_back(Padded(i));
  return entries;
}

// Orders that defeat naive quicksorts, at sizes around powers of two.
TEST(SortEntries, StackStaysWithinLogarithmOfLength) {
  for (std::size_t count : {3u, 16u, 17u, 1000u, 5000u, 65537u}) {
    const Entries sorted = Numbered(count);
    std::vector<std::pair<const char *, Entries>> orders;
    orders.emplace_back("sorted", sorted);
    orders.emplace_back("reversed", Entries(sorted.rbegin(), sorted.rend()));
    orders.emplace_back("all equal", Entries(count, L"same"));
    Entries organ = sorted; // rises then falls
    std::reverse(organ.begin() + count / 2, organ.end());
    orders.emplace_back("organ pipe", organ);
    Entries shuffled = sorted;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(static_cast<unsigned>(count)));
    orders.emplace_back("shuffled", shuffled);

    for (auto &[name, entries] : orders) {
      Entries expected = entries;
      std::sort(expected.begin(), expected.end());
      const std::size_t deepest = SortEntries(entries);
      EXPECT_EQ(entries, expected) << name << ' ' << count;
      EXPECT_LE(deepest, FloorLog2(count)) << name << ' ' << count;
    }
  }
}

// An order made against the sort by McIlroy's adversary: the plain quicksort falls to n^2/4
// comparisons on it; with the depth limit the count stays within a small multiple of n log n.
TEST(SortEntries, OrderMadeAgainstTheSortCostsNLogN) {
  using bounded_quicksort::DepthLimitFor;
  using bounded_quicksort::kNoDepthLimit;
  // The plain quicksort only at the small size: quadratic is slow to show.
  const std::pair<std::size_t, std::size_t> cases[] = {
      {1000, DepthLimitFor(1000)}, {1000, kNoDepthLimit}, {30000, DepthLimitFor(30000)}};
  for (const auto &[count, depthLimit] : cases) {
    const std::size_t limit = depthLimit;
    const std::vector<std::size_t> order = AdversaryOrder(
        count, [limit](std::span<std::size_t> items, auto less) { BoundedQuicksort(items, less, limit); });
    std::vector<std::size_t> items = order;
    std::size_t comparisons = 0;
    BoundedQuicksort(
        std::span<std::size_t>(items),
        [&](std::size_t a, std::size_t b) {
          ++comparisons;
          return a < b;
        },
        limit);
    ASSERT_TRUE(std::is_sorted(items.begin(), items.end()));
    const double nLogN = static_cast<double>(count) * static_cast<double>(FloorLog2(count));
    if (limit == kNoDepthLimit)
      EXPECT_GT(comparisons, count * count / 8) << "the adversary no longer defeats the plain quicksort";
    else
      EXPECT_LT(comparisons, 6 * nLogN) << count;
  }
  // The same order as names: SortEntries sorts them by code unit.
  const std::vector<std::size_t> order = AdversaryOrder(5000, [](std::span<std::size_t> items, auto less) {
    BoundedQuicksort(items, less, DepthLimitFor(items.size()));
  });
  Entries names;
  for (std::size_t rank : order)
    names.push_back(L"C:\\STICK\\" + Padded(rank));
  Entries expected = names;
  std::sort(expected.begin(), expected.end());
  EXPECT_LE(SortEntries(names), FloorLog2(names.size()));
  EXPECT_EQ(names, expected);
}

// A huge folder's sort looks at the window thread's queue as it goes, and sorts the same.
TEST(SortEntries, LooksAtTheQueueEveryFewTensOfThousandsOfEntries) {
  std::mt19937 random(18);
  Entries entries;
  for (int i = 0; i < 50000; ++i)
    entries.push_back(L"C:\\BIG\\" + std::to_wstring(random()));
  Entries expected = entries;
  std::sort(expected.begin(), expected.end());
  int looks = 0;
  SortEntries(entries, [&] { ++looks; });
  EXPECT_EQ(entries, expected);
  // About n log2 n elements are partitioned: 780,000, a look every 65,536.
  EXPECT_GE(looks, 6);
  EXPECT_LE(looks, 30);
}

} // namespace
