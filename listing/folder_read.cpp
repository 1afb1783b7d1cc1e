#include "listing/folder_read.h"

#include "helpers/system_paths.h"
#include "helpers/text_helpers.h"
#include "listing/directory_batches.h"
#include "listing/entry_collector.h"
#include "win/unique_handle.h"

#include <windows.h>

#include <future>
#include <utility>

namespace {

constexpr std::size_t kSearchRecordsBetweenLooks = 4096;

bool IsFolder(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

// Between two batches: the collector takes a measure that has come, then the caller looks.
class BatchEnds {
public:
  BatchEnds(EntryCollector &collector, const QueueLook &look, const std::function<NameMeasure()> &newMeasure)
      : collector_(collector), look_(look), newMeasure_(newMeasure) {}

  void TakeMeasure() {
    if (!newMeasure_ || collector_.Measuring())
      return;
    if (NameMeasure measure = newMeasure_())
      collector_.MeasureWith(std::move(measure));
  }
  void operator()() {
    TakeMeasure();
    if (look_)
      look_();
  }
  const QueueLook &Look() const noexcept { return look_; }

private:
  EntryCollector &collector_;
  const QueueLook &look_;
  const std::function<NameMeasure()> &newMeasure_;
};

void CollectBatch(const FILE_FULL_DIR_INFO *first, EntryCollector &collector) {
  const auto *record = first;
  for (;;) {
    collector.Take({record->FileName, record->FileNameLength / sizeof(wchar_t)}, IsFolder(record->FileAttributes));
    if (record->NextEntryOffset == 0)
      break;
    record = reinterpret_cast<const FILE_FULL_DIR_INFO *>(reinterpret_cast<const unsigned char *>(record) +
                                                          record->NextEntryOffset);
  }
  collector.EndBatch();
}

// Reads the folder through a handle to it, a batch of records per call. False when the file
// system refuses that before the first record, so the search has to do it; a failure later ends
// the listing with what was read.
bool ReadInBatches(const std::wstring &folder, EntryCollector &collector, BatchEnds &batchEnd) {
  const UniqueFileHandle directory(CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY | SYNCHRONIZE,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!directory)
    return false;
  DirectoryBatches batches(directory.get());
  for (std::size_t count = 0;; ++count) {
    DWORD error = 0;
    const FILE_FULL_DIR_INFO *records = batches.Next(batchEnd.Look(), error);
    if (records == nullptr)
      return count > 0 || error == ERROR_NO_MORE_FILES || error == ERROR_FILE_NOT_FOUND;
    CollectBatch(records, collector);
    batchEnd();
  }
}

// The search's first call, which reads the whole folder too: with a look, on a thread of its own
// while the caller goes on looking. The basic information level skips the short 8.3 names,
// which are never read.
HANDLE StartSearch(const std::wstring &searchPath, WIN32_FIND_DATAW &record, const QueueLook &look) {
  const auto start = [&] {
    return FindFirstFileExW(searchPath.c_str(), FindExInfoBasic, &record, FindExSearchNameMatch, nullptr,
                            FIND_FIRST_EX_LARGE_FETCH);
  };
  if (!look)
    return start();
  std::future<HANDLE> first = std::async(std::launch::async, start);
  try {
    while (first.wait_for(kWaitBetweenLooks) != std::future_status::ready)
      look();
  } catch (...) {
    // The future waits for the call as it goes: the search the call started goes with it.
    const UniqueFindHandle started(first.get());
    throw;
  }
  return first.get();
}

// The same through the find-file search, one record per call.
void ReadBySearch(const std::wstring &searchPath, EntryCollector &collector, BatchEnds &batchEnd) {
  WIN32_FIND_DATAW record;
  const UniqueFindHandle search(StartSearch(searchPath, record, batchEnd.Look()));
  std::size_t sinceBatch = 0;
  for (bool more = static_cast<bool>(search); more; more = FindNextFileW(search.get(), &record) != FALSE) {
    collector.Take(CutAtNul({record.cFileName, MAX_PATH}), IsFolder(record.dwFileAttributes));
    if (++sinceBatch == kSearchRecordsBetweenLooks) {
      sinceBatch = 0;
      collector.EndBatch();
      batchEnd();
    }
  }
  collector.EndBatch();
}

} // namespace

FolderEntries ReadFolder(std::wstring_view path, bool foldersOnly, std::wstring_view pattern,
                         EntryArrangement arrangement, const QueueLook &look, FolderReading reading,
                         const std::function<NameMeasure()> &newMeasure) {
  const std::wstring prefix = WithBackslash(path);
  EntryCollector collector(prefix, foldersOnly, pattern, arrangement);
  BatchEnds batchEnd(collector, look, newMeasure);
  // Long folders and names that end in a dot or a space are reached in the extended-length form;
  // the entries keep the path as given.
  if (reading == FolderReading::SearchOnly || !ReadInBatches(FileSystemPath(prefix), collector, batchEnd))
    ReadBySearch(FileSystemPath(prefix + L"*.*"), collector, batchEnd);
  batchEnd.TakeMeasure();
  return std::move(collector).Entries();
}

FolderRead::FolderRead(std::wstring path, bool foldersOnly, std::wstring pattern)
    : path_(std::move(path)), foldersOnly_(foldersOnly), pattern_(std::move(pattern)), worker_([this] { Run(); }) {
  ++started_;
}

FolderRead::~FolderRead() {
  {
    const std::lock_guard guard(lock_);
    stopping_ = true;
  }
  worker_.join();
}

void FolderRead::MeasureNamesWith(NameMeasure measure) {
  const std::lock_guard guard(lock_);
  newMeasure_ = std::move(measure);
}

void FolderRead::Progress() {
  {
    const std::lock_guard guard(lock_);
    if (stopping_)
      throw Stopped{};
    ++batches_;
  }
  changed_.notify_all();
}

void FolderRead::Run() noexcept {
  FolderEntries entries;
  std::exception_ptr failure;
  try {
    entries = ReadFolder(
        path_, foldersOnly_, pattern_, EntryArrangement::Ordered, [this] { Progress(); }, FolderReading::Batches,
        [this] {
          const std::lock_guard guard(lock_);
          return std::exchange(newMeasure_, nullptr);
        });
  } catch (const Stopped &) {
  } catch (...) {
    failure = std::current_exception();
  }
  {
    const std::lock_guard guard(lock_);
    entries_ = std::move(entries);
    failure_ = failure;
    done_ = true;
  }
  changed_.notify_all();
}

FolderEntries FolderRead::Take(const QueueLook &look) {
  // The caller may have been busy meanwhile (making its window): it answers what waits for it
  // first, however far the reading has come, as a listing that waited for its folder would.
  if (look)
    look();
  std::unique_lock guard(lock_);
  std::size_t seen = 0;
  while (!done_) {
    changed_.wait_for(guard, kWaitBetweenLooks, [&] { return done_ || batches_ != seen; });
    if (done_)
      break;
    seen = batches_;
    if (look) {
      guard.unlock();
      look();
      guard.lock();
    }
  }
  if (failure_)
    std::rethrow_exception(std::exchange(failure_, nullptr));
  return std::move(entries_);
}
