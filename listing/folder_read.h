#pragma once

#include "listing/entry_collector.h"
#include "listing/folder_entries.h"
#include "listing/name_measure.h"
#include "listing/queue_look.h"
#include "win/thread_check.h"

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// How a folder is read: through a handle to the folder in batches of about a megabyte, falling
// back to the find-file search where the file system refuses that (some network redirectors and
// older servers); or the search alone.
enum class FolderReading { Batches, SearchOnly };

// What a reading asks and tells between its batches (every megabyte of records, or every few
// thousand records of the search). Every part may be left empty.
struct ReadingWatch {
  // When set, a stop requested through it ends the reading at its next batch, with no entries.
  const std::atomic<bool> *stop = nullptr;
  // Asked after each batch and at the end until it gives a measure, which then measures the
  // names kept so far and every later one (FolderEntries::measured).
  std::function<NameMeasure()> newMeasure;
  // Told after each batch.
  std::function<void()> batchRead;
};

// Reads one folder into its entries, on the calling thread: every sub-folder and, unless
// foldersOnly is set, every file whose name the pattern matches; names starting with "." are
// left out. A path that cannot be searched gives no entries and reports nothing; a search that
// fails part-way keeps what it found.
FolderEntries ReadFolder(std::wstring_view path, bool foldersOnly, std::wstring_view pattern,
                         EntryArrangement arrangement, FolderReading reading = FolderReading::Batches,
                         const ReadingWatch &watch = {});

namespace listing_detail {
struct Reading;
} // namespace listing_detail

// ReadFolder on a worker thread of its own, the entries ordered, started when this is made: the
// window thread goes on with other work (making its window) and takes the entries when it needs
// them. The worker touches nothing but the folder and the reading's own copies of the arguments,
// and makes no window. It holds a reference on the module that runs it, so that the file stays
// loaded until it ends, and everything it holds (the folder's handle, its buffer, the entries)
// goes when it ends.
class FolderRead {
public:
  // Throws HResultError when no worker can start.
  FolderRead(std::wstring path, bool foldersOnly, std::wstring pattern);
  // Asks the worker to stop at its next batch and returns at once: the worker ends on its own
  // once the system's call under way returns.
  ~FolderRead();
  FolderRead(const FolderRead &) = delete;
  FolderRead &operator=(const FolderRead &) = delete;

  bool IsFor(std::wstring_view path, bool foldersOnly, std::wstring_view pattern) const noexcept;
  const std::wstring &Path() const noexcept;
  // The readings started in this process so far: a listing that takes another one over starts
  // none of its own.
  static std::size_t Started() noexcept { return started_.load(); }
  // The workers that have not ended yet, the readings given up included.
  static std::size_t Working() noexcept { return working_.load(); }
  // Has the worker measure the names with measure from its next batch on, the names read before
  // included, so that the entries come measured (FolderEntries::measured) unless the reading
  // ended first. The measure runs on the worker alone.
  void MeasureNamesWith(NameMeasure measure);
  // Waits for the end of the reading, running look first, after each batch read and at least
  // every 50 ms, and hands over the entries (once). Rethrows what made the reading fail, and
  // lets through what look throws (the reading then stops when this goes).
  FolderEntries Take(const QueueLook &look);

private:
  static unsigned __stdcall Work(void *start) noexcept;

  std::shared_ptr<listing_detail::Reading> reading_;
  ThreadCheck windowThread_;
  static inline std::atomic<std::size_t> started_{0};
  static inline std::atomic<std::size_t> working_{0};
};
