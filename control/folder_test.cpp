#include "control/folder_test.h"

#include "helpers/system_paths.h"
#include "win/unique_handle.h"

#include <windows.h>

#include <string>

bool FileSystemFindsEntry(std::wstring_view path) {
  if (path.empty()) {
    return true;
  }
  const std::optional<std::wstring> asked = AskablePath(path);
  if (!asked) {
    return false;
  }
  const std::wstring &text = *asked;
  // A search finds files, folders and wildcard matches, but nothing for C:\ or a path that ends in
  // a backslash; the attribute query covers those.
  WIN32_FIND_DATAW found;
  UniqueFindHandle search(FindFirstFileExW(text.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0));
  if (search) {
    return true;
  }
  return IsFolderAttributes(GetFileAttributesW(text.c_str()));
}
