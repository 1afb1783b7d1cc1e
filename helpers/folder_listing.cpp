#include "helpers/folder_listing.h"

#include "control/dialog_settings.h"
#include "helpers/name_pattern.h"
#include "helpers/system_paths.h"
#include "helpers/text_helpers.h"
#include "win/unique_handle.h"

#include <windows.h>

#include <utility>

namespace {

constexpr DWORD kDriveBufferLength = 255;

bool IsFolder(const WIN32_FIND_DATAW &record) { return (record.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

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

// Stores one entry: the first one replaces whatever the caller's list held.
void Append(std::vector<std::wstring> &entries, DialogSettings &settings, std::wstring entry) {
  if (settings.EntryCount == 0)
    entries.clear();
  entries.push_back(std::move(entry));
  ++settings.EntryCount;
}

} // namespace

void ListFolder(std::wstring_view path, std::vector<std::wstring> &entries, bool foldersOnly,
                std::wstring_view pattern) {
  DialogSettings &settings = *ThreadSettings();
  settings.EntryCount = 0;
  const std::wstring prefix = WithBackslash(path);
  const NamePattern namePattern(pattern);

  // The basic information level skips the short 8.3 names, which are never read.
  // Long folders and names that end in a dot or a space are searched in the extended-length form;
  // the entries keep the path as given.
  const std::wstring searchPath = FileSystemPath(prefix + L"*.*");
  WIN32_FIND_DATAW record;
  const UniqueFindHandle search(FindFirstFileExW(searchPath.c_str(), FindExInfoBasic, &record, FindExSearchNameMatch,
                                                 nullptr, FIND_FIRST_EX_LARGE_FETCH));
  settings.FindMore = static_cast<bool>(search);
  while (settings.FindMore) {
    const std::wstring_view name = CutAtNul({record.cFileName, MAX_PATH});
    if (!name.starts_with(L'.')) {
      if (IsFolder(record))
        Append(entries, settings, FolderEntry(prefix, name));
      else if (!foldersOnly && namePattern.Matches(name))
        Append(entries, settings, FileEntry(prefix, name));
    }
    settings.FindMore = FindNextFileW(search.get(), &record) != FALSE;
  }
}

bool FolderExists(std::wstring_view path) {
  // The system's calls see a path up to its first NUL: a text with one names something else.
  if (path.find(L'\0') != std::wstring_view::npos)
    return false;
  const DWORD attributes = GetFileAttributesW(FileSystemPath(WithBackslash(path)).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::vector<std::wstring> GetDriveRoots() {
  std::wstring buffer(kDriveBufferLength, L'\0');
  // When the roots do not fit, nothing is written and the buffer stays empty texts.
  GetLogicalDriveStringsW(kDriveBufferLength, buffer.data());
  return SplitText(buffer, std::wstring_view(L"\0", 1), -1, CompareMode::Binary);
}
