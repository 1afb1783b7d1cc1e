#include "control/folder_test.h"

#include "helpers/system_paths.h"
#include "win/unique_handle.h"

#include <windows.h>

#include <string>

bool FileSystemFindsEntry(std::wstring_view path) {
  if (path.empty()) {
    return true;
  }
  // The system's calls see a path up to its first NUL: a text with one inside names something
  // other than the host gave.
  if (path.find(L'\0') != std::wstring_view::npos) {
    return false;
  }
  // The system's path lengths are 16-bit counts of bytes, so no file system holds a longer path,
  // as given or in the form the system is asked with; asked anyway, some systems answer for
  // what the path comes to once its "." parts and repeated backslashes are gone.
  constexpr std::size_t kLongestSystemPath = 32767;
  if (path.size() > kLongestSystemPath) {
    return false;
  }
  const std::wstring text = FileSystemPath(path);
  if (text.size() > kLongestSystemPath) {
    return false;
  }
  // A search finds files, folders and wildcard matches, but nothing for C:\ or a path that ends in
  // a backslash; the attribute query covers those.
  WIN32_FIND_DATAW found;
  UniqueFindHandle search(FindFirstFileExW(text.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0));
  if (search) {
    return true;
  }
  const DWORD attributes = GetFileAttributesW(text.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
