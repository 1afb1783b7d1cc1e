#include "helpers/folder_listing.h"

#include "helpers/name_pattern.h"
#include "helpers/system_paths.h"
#include "helpers/text_helpers.h"
#include "win/unique_handle.h"

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <utility>

namespace {

constexpr DWORD kDriveBufferLength = 255;
// A batch of about a megabyte holds a few thousand records: few calls, and a look at the queue
// every few tens of milliseconds.
constexpr DWORD kBatchBytes = 1 << 20;
constexpr std::size_t kSearchRecordsBetweenLooks = 4096;
constexpr std::chrono::milliseconds kLookInterval{50};

std::wstring FolderEntry(std::wstring_view prefix, std::wstring_view name) {
  std::wstring entry;
  entry.reserve(prefix.size() + name.size() + 2);
  entry.push_back(L'<');
  entry.append(prefix).append(name);
  entry.push_back(L'>');
  return entry;
}

std::wstring FileEntry(std::wstring_view prefix, std::wstring_view name) {
  std::wstring entry;
  entry.reserve(prefix.size() + name.size());
  entry.append(prefix).append(name);
  return entry;
}

// Turns the folder's names, in the order they come, into the entry list.
class EntryCollector {
public:
  EntryCollector(std::wstring prefix, bool foldersOnly, std::wstring_view pattern)
      : prefix_(std::move(prefix)), foldersOnly_(foldersOnly), pattern_(pattern) {}

  void Take(std::wstring_view name, bool isFolder) {
    if (name.starts_with(L'.'))
      return; // ".", ".." and every name that starts with a dot
    if (isFolder)
      entries_.push_back(FolderEntry(prefix_, name));
    else if (!foldersOnly_ && pattern_.Matches(name))
      entries_.push_back(FileEntry(prefix_, name));
  }

  std::vector<std::wstring> Entries() && { return std::move(entries_); }

private:
  std::wstring prefix_;
  bool foldersOnly_;
  NamePattern pattern_;
  std::vector<std::wstring> entries_;
};

bool IsFolder(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

// One batch of records read on a thread of its own: the system's first call reads the whole
// folder, seconds for a huge one, and meanwhile the caller goes on looking at its queue. Gives 0
// or the call's error.
std::future<DWORD> StartBatch(HANDLE directory, std::uint64_t *buffer, bool first) {
  return std::async(std::launch::async, [directory, buffer, first] {
    const FILE_INFO_BY_HANDLE_CLASS kind = first ? FileFullDirectoryRestartInfo : FileFullDirectoryInfo;
    return GetFileInformationByHandleEx(directory, kind, buffer, kBatchBytes) != FALSE ? DWORD{0} : GetLastError();
  });
}

DWORD AwaitBatch(std::future<DWORD> &batch, const QueueLook &look) {
  while (batch.wait_for(kLookInterval) != std::future_status::ready) {
    if (look)
      look();
  }
  return batch.get();
}

void CollectBatch(const std::uint64_t *buffer, EntryCollector &collector) {
  const auto *bytes = reinterpret_cast<const unsigned char *>(buffer);
  for (std::size_t offset = 0;;) {
    const auto &record = *reinterpret_cast<const FILE_FULL_DIR_INFO *>(bytes + offset);
    collector.Take({record.FileName, record.FileNameLength / sizeof(wchar_t)}, IsFolder(record.FileAttributes));
    if (record.NextEntryOffset == 0)
      return;
    offset += record.NextEntryOffset;
  }
}

// Reads the folder through a handle to it, a batch of records per call, the next batch read
// while the last one becomes entries. False when the file system refuses that before the first
// record, so the search has to do it; a failure later ends the listing with what was read.
bool ReadInBatches(const std::wstring &folder, EntryCollector &collector, const QueueLook &look) {
  const UniqueFileHandle directory(CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY | SYNCHRONIZE,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!directory)
    return false;
  // The records hold 64-bit fields: the buffers are 8-byte aligned.
  constexpr std::size_t kWords = kBatchBytes / sizeof(std::uint64_t);
  const std::unique_ptr<std::uint64_t[]> buffers[2] = {std::make_unique_for_overwrite<std::uint64_t[]>(kWords),
                                                       std::make_unique_for_overwrite<std::uint64_t[]>(kWords)};
  // Declared last: a read still running is waited for before the buffers and the handle go.
  std::future<DWORD> batch = StartBatch(directory.get(), buffers[0].get(), true);
  for (int current = 0, count = 0;; current = 1 - current, ++count) {
    const DWORD error = AwaitBatch(batch, look);
    if (error != 0)
      return count > 0 || error == ERROR_NO_MORE_FILES || error == ERROR_FILE_NOT_FOUND;
    batch = StartBatch(directory.get(), buffers[1 - current].get(), false);
    CollectBatch(buffers[current].get(), collector);
    if (look)
      look();
  }
}

// The same through the find-file search, one record per call; the basic information level
// skips the short 8.3 names, which are never read.
void ReadBySearch(const std::wstring &searchPath, EntryCollector &collector, const QueueLook &look) {
  WIN32_FIND_DATAW record;
  const UniqueFindHandle search(FindFirstFileExW(searchPath.c_str(), FindExInfoBasic, &record, FindExSearchNameMatch,
                                                 nullptr, FIND_FIRST_EX_LARGE_FETCH));
  std::size_t sinceLook = 0;
  for (bool more = static_cast<bool>(search); more; more = FindNextFileW(search.get(), &record) != FALSE) {
    collector.Take(CutAtNul({record.cFileName, MAX_PATH}), IsFolder(record.dwFileAttributes));
    if (look && ++sinceLook == kSearchRecordsBetweenLooks) {
      sinceLook = 0;
      look();
    }
  }
}

} // namespace

std::vector<std::wstring> ListFolder(std::wstring_view path, bool foldersOnly, std::wstring_view pattern,
                                     const QueueLook &look, FolderReading reading) {
  const std::wstring prefix = WithBackslash(path);
  EntryCollector collector(prefix, foldersOnly, pattern);
  // Long folders and names that end in a dot or a space are reached in the extended-length form;
  // the entries keep the path as given.
  if (reading == FolderReading::SearchOnly || !ReadInBatches(FileSystemPath(prefix), collector, look))
    ReadBySearch(FileSystemPath(prefix + L"*.*"), collector, look);
  return std::move(collector).Entries();
}

std::vector<std::wstring> GetDriveRoots() {
  std::wstring buffer(kDriveBufferLength, L'\0');
  // When the roots do not fit, nothing is written and the buffer stays empty texts.
  GetLogicalDriveStringsW(kDriveBufferLength, buffer.data());
  return SplitText(buffer, std::wstring_view(L"\0", 1), -1, CompareMode::Binary);
}
