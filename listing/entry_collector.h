#pragma once

#include "helpers/name_pattern.h"
#include "listing/folder_entries.h"
#include "listing/name_measure.h"
#include "listing/sorted_runs.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// In which order a reading leaves the entries: the platform's, or the entries' own (EntryOrder,
// the order of SortEntries on their texts).
enum class EntryArrangement { AsListed, Ordered };

// Takes a folder's names as a reading hands them out: keeps those the listing shows (every folder;
// unless folders only, the files the pattern matches; no name starting with ".") in one arena.
// For the entries' own order it puts each batch in order as it ends, folders and files apart, so
// that on a reading thread the sorting happens while the next batch is read.
class EntryCollector {
public:
  // prefix: the folder with its trailing backslash, as the entries name it.
  EntryCollector(std::wstring prefix, bool foldersOnly, std::wstring_view pattern, EntryArrangement arrangement);
  EntryCollector(const EntryCollector &) = delete;
  EntryCollector &operator=(const EntryCollector &) = delete;

  void Take(std::wstring_view name, bool isFolder) {
    if (name.starts_with(L'.'))
      return; // ".", ".." and every name that starts with a dot
    if (isFolder)
      Keep(name, true);
    else if (!foldersOnly_ && pattern_.Matches(name))
      Keep(name, false);
  }

  // The records of one batch of the reading are all taken.
  void EndBatch() {
    if (ordered_) {
      folders_.EndBatch(order_);
      files_.EndBatch(order_);
    }
  }

  // Measures every name kept so far and each one kept from now on with measure.
  void MeasureWith(NameMeasure measure);
  bool Measuring() const noexcept { return static_cast<bool>(measure_); }

  // The runs the batches left before the end merges them: one when the names came in order.
  std::size_t Runs() const noexcept { return folders_.Runs() + files_.Runs(); }

  // The entries, in the arrangement asked for.
  FolderEntries Entries() &&;

private:
  void Keep(std::wstring_view name, bool isFolder);
  std::vector<EntryRef> Ordered();
  void Measure(const std::vector<EntryRef> &kept);

  std::wstring prefix_;
  bool foldersOnly_;
  NamePattern pattern_;
  bool ordered_;
  NameArena names_;
  EntryOrder order_;
  std::vector<EntryRef> listed_;
  SortedRuns<EntryRef> folders_;
  SortedRuns<EntryRef> files_;
  NameMeasure measure_;
  int measured_ = 0;
};
