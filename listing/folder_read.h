#pragma once

#include "listing/entry_collector.h"
#include "listing/folder_entries.h"
#include "listing/name_measure.h"
#include "listing/queue_look.h"
#include "win/srw_lock.h"
#include "win/worker_thread.h"

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

// How a folder is read: through a handle to the folder in batches of about a megabyte, falling
// back to the find-file search where the file system refuses that (some network redirectors and
// older servers); or the search alone.
enum class FolderReading { Batches, SearchOnly };

// Reads one folder into its entries: every sub-folder and, unless foldersOnly is set, every file
// whose name the pattern matches; names starting with "." are left out. A path that cannot be
// searched gives no entries and reports nothing; a search that fails part-way keeps what it
// found. look, when given, runs between batches (every few thousand entries) and while the
// system reads the folder, every 50 ms. newMeasure, when given, is asked after each batch and at
// the end until it gives a measure, which then measures the names kept so far and every later
// one (FolderEntries::measured).
FolderEntries ReadFolder(std::wstring_view path, bool foldersOnly, std::wstring_view pattern,
                         EntryArrangement arrangement, const QueueLook &look = nullptr,
                         FolderReading reading = FolderReading::Batches,
                         const std::function<NameMeasure()> &newMeasure = nullptr);

// ReadFolder on a thread of its own, the entries ordered, started when this is made: the caller
// goes on with other work (making its window) and takes the entries when it needs them. The
// thread touches nothing but the folder and its own copies of the arguments, and makes no window.
class FolderRead {
public:
  FolderRead(std::wstring path, bool foldersOnly, std::wstring pattern);
  // Stops the reading at its next batch and waits for the thread: a call into the system under
  // way ends first.
  ~FolderRead();
  FolderRead(const FolderRead &) = delete;
  FolderRead &operator=(const FolderRead &) = delete;

  bool IsFor(std::wstring_view path, bool foldersOnly, std::wstring_view pattern) const noexcept {
    return path == path_ && foldersOnly == foldersOnly_ && pattern == pattern_;
  }
  const std::wstring &Path() const noexcept { return path_; }
  // The readings started in this process so far: a listing that takes another one over starts
  // none of its own.
  static std::size_t Started() noexcept { return started_.load(); }
  // Has the reading's thread measure the names with measure from its next batch on, the names
  // read before included, so that the entries come measured (FolderEntries::measured) unless
  // the reading ended first. The measure runs on that thread alone.
  void MeasureNamesWith(NameMeasure measure);
  // Waits for the end of the reading, running look first, after each batch read and at least
  // every 50 ms, and hands over the entries (once). Rethrows what made the reading fail, and
  // lets through what look throws (the reading then stops when this goes).
  FolderEntries Take(const QueueLook &look);

private:
  struct Stopped : std::exception {};
  void Run() noexcept;
  void Progress();

  const std::wstring path_;
  const bool foldersOnly_;
  const std::wstring pattern_;
  SrwLock lock_; // not std::mutex: see win/srw_lock.h
  SrwCondition changed_;
  std::size_t batches_ = 0;
  bool done_ = false;
  bool stopping_ = false;
  std::exception_ptr failure_;
  NameMeasure newMeasure_;
  FolderEntries entries_;
  WorkerThread worker_; // last: it starts once the rest is set up
  static inline std::atomic<std::size_t> started_{0};
};
