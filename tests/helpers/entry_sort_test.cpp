/*
 * Checks that SortEntries puts texts in code unit order and that the depth it returns stays within
 * the base-2 logarithm of the length, rounded down. Expected orders come from fixed lists or from
 * std::sort on a copy, and the shuffles use fixed seeds so that a failing order can be repeated.
 */
#include "helpers/entry_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>
#include <string>
#include <vector>

namespace {

using Entries = std::vector<std::wstring>;

// bit_width(1000) is 10, which gives 9. The length must not be 0, for which the result would wrap
// to the largest size_t.
std::size_t FloorLog2(std::size_t n) { return std::bit_width(n) - 1; }

// Plain code unit order puts folders first because "<" (3C) is below "C" (43). The closing ">"
// (3E) takes part as well: "Beta 2>" precedes "Beta>" since a space is 20, and "DataX>" follows
// "Data>" since "X" is 58.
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

Entries Numbered(std::size_t count) {
  Entries entries;
  for (std::size_t i = 0; i < count; ++i) {
    std::wstring number = std::to_wstring(i);
    // Padding to eight digits makes text order equal number order; without it "10" would come
    // before "2". A number of more than eight digits would wrap the subtraction.
    entries.push_back(std::wstring(8 - number.size(), L'0') + number);
  }
  return entries;
}

// Orders that defeat naive quicksorts, at sizes around powers of two.
TEST(SortEntries, StackStaysWithinLogarithmOfLength) {
  // 16 and 17 entries share the bound 4, 3 entries allow only 1, and 65537 allow 16.
  for (std::size_t count : {3u, 16u, 17u, 1000u, 5000u, 65537u}) {
    const Entries sorted = Numbered(count);
    std::vector<std::pair<const char *, Entries>> orders;
    orders.emplace_back("sorted", sorted);
    orders.emplace_back("reversed", Entries(sorted.rbegin(), sorted.rend()));
    orders.emplace_back("all equal", Entries(count, L"same"));
    Entries organ = sorted; // rises then falls
    // For 3 entries the half is 1, so 0 1 2 becomes 0 2 1.
    std::reverse(organ.begin() + count / 2, organ.end());
    orders.emplace_back("organ pipe", organ);
    Entries shuffled = sorted;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(static_cast<unsigned>(count)));
    orders.emplace_back("shuffled", shuffled);

    for (auto &[name, entries] : orders) {
      // Copied before the call, because SortEntries sorts in place.
      Entries expected = entries;
      std::sort(expected.begin(), expected.end());
      const std::size_t deepest = SortEntries(entries);
      EXPECT_EQ(entries, expected) << name << ' ' << count;
      EXPECT_LE(deepest, FloorLog2(count)) << name << ' ' << count;
    }
  }
}

} // namespace
