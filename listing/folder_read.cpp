#include "listing/folder_read.h"

#include "helpers/system_paths.h"
#include "helpers/text_helpers.h"
#include "listing/directory_batches.h"
#include "listing/entry_collector.h"
#include "win/hresult.h"
#include "win/srw_lock.h"
#include "win/unique_handle.h"

#include <process.h>

#include <atomic>
#include <cerrno>
#include <exception>
#include <mutex>
#include <string>
#include <utility>

namespace {

constexpr std::size_t kSearchRecordsBetweenBatches = 4096;

bool IsFolder(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

// Between two batches: the collector takes a measure that has come, and the watch is told. False
// once a stop is requested.
class BatchEnds {
public:
  BatchEnds(EntryCollector &collector, const ReadingWatch &watch) : collector_(collector), watch_(watch) {}

  void TakeMeasure() {
    if (!watch_.newMeasure || collector_.Measuring())
      return;
    if (NameMeasure measure = watch_.newMeasure())
      collector_.MeasureWith(std::move(measure));
  }
  [[nodiscard]] bool operator()() {
    if (Stopped())
      return false;
    TakeMeasure();
    if (watch_.batchRead)
      watch_.batchRead();
    return true;
  }
  bool Stopped() const noexcept { return watch_.stop != nullptr && watch_.stop->load(); }

private:
  EntryCollector &collector_;
  const ReadingWatch &watch_;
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

enum class BatchRead { Done, Refused };

// Reads the folder through a handle to it, a batch of records per call. Refused when the file
// system refuses that before the first record, so the search has to do it; a failure later ends
// the listing with what was read.
BatchRead ReadInBatches(const std::wstring &folder, EntryCollector &collector, BatchEnds &batchEnd) {
  const UniqueFileHandle directory(CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY | SYNCHRONIZE,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!directory)
    return BatchRead::Refused;
  DirectoryBatches batches(directory.get());
  for (std::size_t count = 0;; ++count) {
    DWORD error = 0;
    const FILE_FULL_DIR_INFO *records = batches.Next(error);
    if (records == nullptr) {
      const bool ended = count > 0 || error == ERROR_NO_MORE_FILES || error == ERROR_FILE_NOT_FOUND;
      return ended ? BatchRead::Done : BatchRead::Refused;
    }
    CollectBatch(records, collector);
    if (!batchEnd())
      return BatchRead::Done;
  }
}

// The same through the find-file search, one record per call. The basic information level skips
// the short 8.3 names, which are never read.
void ReadBySearch(const std::wstring &searchPath, EntryCollector &collector, BatchEnds &batchEnd) {
  WIN32_FIND_DATAW record;
  const UniqueFindHandle search(FindFirstFileExW(searchPath.c_str(), FindExInfoBasic, &record, FindExSearchNameMatch,
                                                 nullptr, FIND_FIRST_EX_LARGE_FETCH));
  std::size_t sinceBatch = 0;
  for (bool more = static_cast<bool>(search); more; more = FindNextFileW(search.get(), &record) != FALSE) {
    collector.Take(CutAtNul({record.cFileName, MAX_PATH}), IsFolder(record.dwFileAttributes));
    if (++sinceBatch == kSearchRecordsBetweenBatches) {
      sinceBatch = 0;
      collector.EndBatch();
      if (!batchEnd())
        return;
    }
  }
  collector.EndBatch();
}

} // namespace

FolderEntries ReadFolder(std::wstring_view path, bool foldersOnly, std::wstring_view pattern,
                         EntryArrangement arrangement, FolderReading reading, const ReadingWatch &watch) {
  const std::wstring prefix = WithBackslash(path);
  EntryCollector collector(prefix, foldersOnly, pattern, arrangement);
  BatchEnds batchEnd(collector, watch);
  // Long folders and names that end in a dot or a space are reached in the extended-length form;
  // the entries keep the path as given.
  if (reading == FolderReading::SearchOnly ||
      ReadInBatches(FileSystemPath(prefix), collector, batchEnd) == BatchRead::Refused)
    ReadBySearch(FileSystemPath(prefix + L"*.*"), collector, batchEnd);
  if (batchEnd.Stopped())
    return {};
  batchEnd.TakeMeasure();
  return std::move(collector).Entries();
}

// What the window thread and the worker share: the last of the two to let go frees it, so that
// neither waits for the other to end.
struct listing_detail::Reading {
  Reading(std::wstring path, bool foldersOnly, std::wstring pattern)
      : path(std::move(path)), foldersOnly(foldersOnly), pattern(std::move(pattern)) {}

  void Run() noexcept;

  const std::wstring path;
  const bool foldersOnly;
  const std::wstring pattern;
  // Not std::stop_source: its request takes the runtime's waiter pool, a static made on first use.
  std::atomic<bool> stopRequested{false};
  SrwLock lock;         // not std::mutex: see win/srw_lock.h
  SrwCondition changed; // a batch read, or the end
  std::size_t batches = 0;
  bool done = false;
  std::exception_ptr failure;
  NameMeasure newMeasure;
  FolderEntries entries;
};

void listing_detail::Reading::Run() noexcept {
  FolderEntries read;
  std::exception_ptr failed;
  try {
    ReadingWatch watch{&stopRequested,
                       [this] {
                         const std::lock_guard guard(lock);
                         return std::exchange(newMeasure, nullptr);
                       },
                       [this] {
                         {
                           const std::lock_guard guard(lock);
                           ++batches;
                         }
                         changed.notify_all();
                       }};
    read = ReadFolder(path, foldersOnly, pattern, EntryArrangement::Ordered, FolderReading::Batches, watch);
  } catch (...) {
    failed = std::current_exception();
  }
  {
    const std::lock_guard guard(lock);
    entries = std::move(read);
    failure = failed;
    done = true;
  }
  changed.notify_all();
}

namespace {

// What a worker starts with: its share of the reading, and its reference on the module.
struct WorkerStart {
  std::shared_ptr<listing_detail::Reading> reading;
  HMODULE module = nullptr;
};

} // namespace

FolderRead::FolderRead(std::wstring path, bool foldersOnly, std::wstring pattern)
    : reading_(std::make_shared<listing_detail::Reading>(std::move(path), foldersOnly, std::move(pattern))) {
  auto start = std::make_unique<WorkerStart>();
  start->reading = reading_;
  // The module's reference keeps the code the worker runs loaded until the worker ends, however
  // long after the dialog, the control and the host's last reference went.
  CheckWin32(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&FolderRead::Work),
                                &start->module) != FALSE,
             "GetModuleHandleExW");
  ++working_;
  // The C runtime's own start, so that its per-thread data is the thread's from the first call.
  const UniqueKernelHandle worker(
      reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &FolderRead::Work, start.get(), 0, nullptr)));
  if (!worker) {
    // The C runtime says why in errno: EAGAIN, no resources for a thread.
    const int error = errno;
    --working_;
    FreeLibrary(start->module);
    throw HResultError(error == EAGAIN || error == ENOMEM ? E_OUTOFMEMORY : E_FAIL,
                       "_beginthreadex failed, errno " + std::to_string(error));
  }
  static_cast<void>(start.release()); // the worker frees it
  ++started_;
}

unsigned __stdcall FolderRead::Work(void *parameter) noexcept {
  HMODULE module = nullptr;
  {
    const std::unique_ptr<WorkerStart> start(static_cast<WorkerStart *>(parameter));
    module = start->module;
    start->reading->Run();
  } // the reading goes here when the window thread has let go of it: the handle, the buffer, the entries
  --working_;
  FreeLibraryAndExitThread(module, 0);
}

FolderRead::~FolderRead() {
  windowThread_.Check();
  reading_->stopRequested = true;
}

bool FolderRead::IsFor(std::wstring_view path, bool foldersOnly, std::wstring_view pattern) const noexcept {
  return path == reading_->path && foldersOnly == reading_->foldersOnly && pattern == reading_->pattern;
}

const std::wstring &FolderRead::Path() const noexcept { return reading_->path; }

void FolderRead::MeasureNamesWith(NameMeasure measure) {
  windowThread_.Check();
  const std::lock_guard guard(reading_->lock);
  reading_->newMeasure = std::move(measure);
}

FolderEntries FolderRead::Take(const QueueLook &look) {
  windowThread_.Check();
  // The caller may have been busy meanwhile (making its window): it answers what waits for it
  // first, however far the reading has come, as a listing that waited for its folder would.
  if (look)
    look();
  listing_detail::Reading &reading = *reading_;
  std::unique_lock guard(reading.lock);
  std::size_t seen = 0;
  while (!reading.done) {
    reading.changed.wait_for(guard, kWaitBetweenLooks, [&] { return reading.done || reading.batches != seen; });
    if (reading.done)
      break;
    seen = reading.batches;
    if (look) {
      guard.unlock();
      look();
      guard.lock();
    }
  }
  if (reading.failure)
    std::rethrow_exception(std::exchange(reading.failure, nullptr));
  return std::move(reading.entries);
}
