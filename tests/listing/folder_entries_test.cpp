#include "listing/entry_collector.h"
#include "listing/folder_entries.h"
#include "listing/sorted_runs.h"
#include "tests/support/entry_sort.h"
#include "tests/support/sort_adversary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::wstring>;

struct Named {
  std::wstring name;
  bool folder;
};

// The entries in the given order, through the collector in batches of batchSize as a reading
// hands them out, and returned as their texts.
Texts OrderedInBatches(const std::wstring &prefix, const std::vector<Named> &given, std::size_t batchSize,
                       std::size_t *runsBeforeMerge = nullptr) {
  EntryCollector collector(prefix, false, L"*.*", EntryArrangement::Ordered);
  for (std::size_t i = 0; i < given.size(); ++i) {
    collector.Take(given[i].name, given[i].folder);
    if ((i + 1) % batchSize == 0)
      collector.EndBatch();
  }
  collector.EndBatch();
  if (runsBeforeMerge != nullptr)
    *runsBeforeMerge = collector.Runs();
  const FolderEntries listed = std::move(collector).Entries();
  Texts texts;
  for (std::size_t i = 0; i < listed.entries.size(); ++i)
    texts.push_back(listed.Text(i));
  return texts;
}

Texts TextsOf(const std::wstring &prefix, const std::vector<Named> &given) {
  Texts texts;
  for (const Named &entry : given)
    texts.push_back(entry.folder ? L"<" + prefix + entry.name + L">" : prefix + entry.name);
  return texts;
}

// Folders whose names begin others, followed by characters below and above ">", and files in
// code-unit order's corners: digits, upper case, "_", lower case, beyond 127.
const std::vector<Named> kFolder = {{L"Zeta", true},
                                    {L"alpha", true},
                                    {L"Beta", true},
                                    {L"Beta 2", true},
                                    {L"Data", true},
                                    {L"Data2", true},
                                    {L"DataX", true},
                                    {L"Data>", true},
                                    {L"readme.txt", false},
                                    {L"Notes.doc", false},
                                    {L"a.txt", false},
                                    {L"B.TXT", false},
                                    {L"2.txt", false},
                                    {L"_x.txt", false},
                                    {L"été", false},
                                    {L"a", false},
                                    {L"ab", false},
                                    {L"日本", true},
                                    {L"IMG_20240101_000001", false},
                                    {L"IMG_20240101_000002", false},
                                    {L"IMG_20240101_00000", false}};

// The order made from the names is the order SortEntries gives the texts, whatever the prefix:
// one that starts with a letter or a backslash puts the folders first, a digit the files, and a
// prefix that starts with "<" itself interleaves the two.
TEST(EntryCollector, GivesSortEntriesOrderOfTheTexts) {
  std::mt19937 random(24);
  for (const std::wstring prefix : {L"C:\\DATA\\", L"\\", L"1\\", L"<odd\\", L"<C:\\DATA\\Data", L">\\"}) {
    Texts expected = TextsOf(prefix, kFolder);
    SortEntries(expected);
    std::vector<Named> given = kFolder;
    for (int round = 0; round < 20; ++round) {
      std::shuffle(given.begin(), given.end(), random);
      for (const std::size_t batch : {1u, 3u, 7u, 100u})
        ASSERT_EQ(OrderedInBatches(prefix, given, batch), expected)
            << "prefix " << prefix.size() << " round " << round << " batch " << batch;
    }
  }
}

// Names the file system hands out in order cost no sort and no merge: every batch goes on from
// the one before. Any other order is sorted and merged, the runs as they come.
TEST(EntryCollector, AnOrderAlreadyGivenStaysOneRunPerKindAndOthersAreMerged) {
  std::vector<Named> names;
  for (int i = 0; i < 5000; ++i)
    names.push_back({L"file-" + std::to_wstring(100000 + i) + L".txt", false});
  for (int i = 0; i < 300; ++i)
    names.push_back({L"dir-" + std::to_wstring(1000 + i), true});
  std::vector<Named> interleaved; // folders among the files, as a file system mixes them
  for (std::size_t i = 0, f = 5000; i < 5000; ++i) {
    interleaved.push_back(names[i]);
    if (i % 17 == 0 && f < names.size())
      interleaved.push_back(names[f++]);
  }
  Texts expected = TextsOf(L"C:\\BIG\\", interleaved);
  SortEntries(expected);

  std::size_t runs = 0;
  EXPECT_EQ(OrderedInBatches(L"C:\\BIG\\", interleaved, 512, &runs), expected);
  EXPECT_EQ(runs, 2u) << "one run of folders, one of files";

  std::vector<Named> shuffled = interleaved;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(5));
  EXPECT_EQ(OrderedInBatches(L"C:\\BIG\\", shuffled, 512, &runs), expected);
  // The runs are merged as they come: at most one per power of two of batches, per kind.
  const std::size_t batches = (shuffled.size() + 511) / 512;
  EXPECT_GT(runs, 2u);
  EXPECT_LE(runs, 2 * static_cast<std::size_t>(std::bit_width(batches)));
  std::vector<Named> reversed(interleaved.rbegin(), interleaved.rend());
  EXPECT_EQ(OrderedInBatches(L"C:\\BIG\\", reversed, 512), expected);
}

// A measure given part-way measures the names kept before it and after it, and only those: the
// names left out (dot names, files the pattern does not match) are never measured.
TEST(EntryCollector, AMeasureGivenPartWayMeasuresEveryKeptName) {
  const auto longest = [](int measured, std::wstring_view name) {
    return std::max(measured, static_cast<int>(name.size()));
  };
  const std::vector<Named> given = {{L"a.txt", false},
                                    {L"much-longer-name.txt", false},
                                    {L"Data", true},
                                    {L".very-long-dot-name", false},
                                    {L"unmatched-and-longest.doc", false},
                                    {L"b.txt", false},
                                    {L"Folder with a long name", true}};
  for (const EntryArrangement arrangement : {EntryArrangement::AsListed, EntryArrangement::Ordered}) {
    for (std::size_t before = 0; before <= given.size(); ++before) {
      EntryCollector collector(L"C:\\DATA\\", false, L"*.txt", arrangement);
      EXPECT_FALSE(collector.Measuring());
      for (std::size_t i = 0; i < given.size(); ++i) {
        if (i == before)
          collector.MeasureWith(longest);
        collector.Take(given[i].name, given[i].folder);
        collector.EndBatch();
      }
      const FolderEntries entries = std::move(collector).Entries();
      if (before == given.size()) {
        EXPECT_FALSE(entries.measured) << "no measure came";
        continue;
      }
      ASSERT_TRUE(entries.measured);
      EXPECT_EQ(*entries.measured, 23) << "the folder with a long name; measure given before name " << before;
    }
  }
}

// An order made against the batches' quicksort (McIlroy's adversary, over batches and merge
// alike) still costs a small multiple of n log n comparisons.
TEST(SortedRuns, OrderMadeAgainstTheSortCostsNLogN) {
  constexpr std::size_t kBatch = 4096;
  const auto sortInBatches = [](std::span<std::size_t> items, auto less) {
    SortedRuns<std::size_t> runs;
    for (std::size_t i = 0; i < items.size(); ++i) {
      runs.Add(items[i]);
      if ((i + 1) % kBatch == 0)
        runs.EndBatch(less);
    }
    runs.Finish(less);
    std::copy(runs.Items().begin(), runs.Items().end(), items.begin());
  };
  for (const std::size_t count : {3000u, 30000u}) {
    std::vector<std::size_t> items = AdversaryOrder(count, sortInBatches);
    std::size_t comparisons = 0;
    sortInBatches(std::span<std::size_t>(items), [&](std::size_t a, std::size_t b) {
      ++comparisons;
      return a < b;
    });
    ASSERT_TRUE(std::is_sorted(items.begin(), items.end()));
    const double nLogN = static_cast<double>(count) * static_cast<double>(std::bit_width(count) - 1);
    EXPECT_LT(static_cast<double>(comparisons), 6 * nLogN) << count;
  }
}

// The arena hands back every name as stored, across its blocks' ends and for a name longer
// than a block, and growing never moves what it holds.
TEST(NameArena, KeepsEveryNameWhereItWasPut) {
  NameArena arena;
  std::vector<std::wstring> names;
  std::vector<NameRef> refs;
  std::vector<const wchar_t *> places;
  std::mt19937 random(3);
  std::size_t units = 0;
  while (units < 3 * NameArena::kBlockUnits) {
    std::wstring name(1 + random() % 300, L'a' + static_cast<wchar_t>(random() % 26));
    if (names.size() == 1000)
      name.assign(NameArena::kBlockUnits + 5, L'L');
    units += name.size();
    refs.push_back(arena.Add(name));
    places.push_back(arena.Name(refs.back()).data());
    names.push_back(std::move(name));
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    ASSERT_EQ(arena.Name(refs[i]), names[i]) << i;
    ASSERT_EQ(arena.Name(refs[i]).data(), places[i]) << i;
  }
  EXPECT_LE(arena.Bytes(), (units + 2 * NameArena::kBlockUnits) * sizeof(wchar_t));
  EXPECT_EQ(arena.Name(arena.Add(L"")), L"");
  NameArena fresh; // an empty name first
  EXPECT_EQ(fresh.Name(fresh.Add(L"")), L"");
  EXPECT_EQ(fresh.Name(fresh.Add(L"next")), L"next");
}

} // namespace
