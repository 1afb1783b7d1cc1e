#include "helpers/folder_listing.h"

#include "helpers/directory_batches.h"
#include "helpers/name_pattern.h"
#include "helpers/system_paths.h"
#include "helpers/text_helpers.h"
#include "win/unique_handle.h"

#include <windows.h>

#include <cstdint>
#include <future>
#include <utility>

namespace {

constexpr DWORD kDriveBufferLength = 255;
constexpr std::size_t kSearchRecordsBetweenLooks = 4096;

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

void CollectBatch(const FILE_FULL_DIR_INFO *first, EntryCollector &collector) {
  const auto *record = first;
  for (;;) {
    collector.Take({record->FileName, record->FileNameLength / sizeof(wchar_t)}, IsFolder(record->FileAttributes));
    if (record->NextEntryOffset == 0)
      return;
    record = reinterpret_cast<const FILE_FULL_DIR_INFO *>(reinterpret_cast<const unsigned char *>(record) +
                                                          record->NextEntryOffset);
  }
}

// Reads the folder through a handle to it, a batch of records per call. False when the file
// system refuses that before the first record, so the search has to do it; a failure later ends
// the listing with what was read.
bool ReadInBatches(const std::wstring &folder, EntryCollector &collector, const QueueLook &look) {
  const UniqueFileHandle directory(CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY | SYNCHRONIZE,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!directory)
    return false;
  DirectoryBatches batches(directory.get());
  for (std::size_t count = 0;; ++count) {
    DWORD error = 0;
    const FILE_FULL_DIR_INFO *records = batches.Next(look, error);
    if (records == nullptr)
      return count > 0 || error == ERROR_NO_MORE_FILES || error == ERROR_FILE_NOT_FOUND;
    CollectBatch(records, collector);
    if (look)
      look();
  }
}

// The search's first call, which reads the whole folder too: with a look, on a thread of its own
// while the caller goes on looking at its queue. The basic information level skips the short
// 8.3 names, which are never read.
HANDLE StartSearch(const std::wstring &searchPath, WIN32_FIND_DATAW &record, const QueueLook &look) {
  const auto start = [&] {
    return FindFirstFileExW(searchPath.c_str(), FindExInfoBasic, &record, FindExSearchNameMatch, nullptr,
                            FIND_FIRST_EX_LARGE_FETCH);
  };
  if (!look)
    return start();
  std::future<HANDLE> first = std::async(std::launch::async, start);
  while (first.wait_for(kWaitBetweenLooks) != std::future_status::ready)
    look();
  return first.get();
}

// The same through the find-file search, one record per call.
void ReadBySearch(const std::wstring &searchPath, EntryCollector &collector, const QueueLook &look) {
  WIN32_FIND_DATAW record;
  const UniqueFindHandle search(StartSearch(searchPath, record, look));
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

bool FolderExists(std::wstring_view path) {
  const std::optional<std::wstring> asked = AskablePath(WithBackslash(path));
  return asked && IsFolderAttributes(GetFileAttributesW(asked->c_str()));
}

std::vector<std::wstring> GetDriveRoots() {
  std::wstring buffer(kDriveBufferLength, L'\0');
  // When the roots do not fit, nothing is written and the buffer stays empty texts.
  GetLogicalDriveStringsW(kDriveBufferLength, buffer.data());
  return SplitText(buffer, std::wstring_view(L"\0", 1), -1, CompareMode::Binary);
}
