/*
 * Gathers the kept names in one arena with a small reference for each, and hands them over as a
 * FolderEntries at the end. References go from Keep into one list in arrival order, or into sorted
 * runs of folders and of files that Ordered joins. The order works on this object's own prefix and
 * arena, so both must stay in place until the sorting is over.
 */
#include "listing/entry_collector.h"

#include <algorithm>
#include <utility>

EntryCollector::EntryCollector(std::wstring prefix, bool foldersOnly, std::wstring_view pattern,
                               EntryArrangement arrangement)
    : prefix_(std::move(prefix)), foldersOnly_(foldersOnly), pattern_(pattern),
      ordered_(arrangement == EntryArrangement::Ordered), order_(prefix_, names_) {}

void EntryCollector::Keep(std::wstring_view name, bool isFolder) {
  const NameRef ref = names_.Add(name);
  if (measure_)
    measured_ = measure_(measured_, name);
  const EntryRef entry{ref.offset, ref.length, isFolder ? 1u : 0u, EntryKey(name, isFolder)};
  if (!ordered_)
    listed_.push_back(entry);
  else
    (isFolder ? folders_ : files_).Add(entry);
}

void EntryCollector::MeasureWith(NameMeasure measure) {
  measure_ = std::move(measure);
  measured_ = 0;
  if (!measure_)
    return;
  // Names kept before the measure came are folded in now; an ordered reading gives them folders
  // first, not as they arrived.
  Measure(listed_);
  Measure(folders_.Items());
  Measure(files_.Items());
}

void EntryCollector::Measure(const std::vector<EntryRef> &kept) {
  for (const EntryRef entry : kept)
    measured_ = measure_(measured_, names_.Name(entry.Name()));
}

FolderEntries EntryCollector::Entries() && {
  FolderEntries result;
  if (measure_)
    result.measured = measured_;
  // Has to come before the moves below: Ordered still compares through order_, which reads prefix_
  // and names_.
  result.entries = ordered_ ? Ordered() : std::move(listed_);
  result.prefix = std::move(prefix_);
  result.names = std::move(names_);
  return result;
}

// Each kind in its order, then the kinds one after the other, as the prefix's first character
// against "<" decides; only a prefix that starts with "<" leaves the two to be merged.
std::vector<EntryRef> EntryCollector::Ordered() {
  folders_.Finish(order_);
  files_.Finish(order_);
  std::vector<EntryRef> &folders = folders_.Items();
  std::vector<EntryRef> &files = files_.Items();
  if (!order_.PrefixDecidesKinds()) {
    std::vector<EntryRef> all(folders.size() + files.size());
    std::merge(folders.begin(), folders.end(), files.begin(), files.end(), all.begin(), order_);
    return all;
  }
  if (order_.FoldersFirst()) {
    folders.insert(folders.end(), files.begin(), files.end());
    // folders is a reference, so without the move the whole vector would be copied.
    return std::move(folders);
  }
  files.insert(files.end(), folders.begin(), folders.end());
  return std::move(files);
}
