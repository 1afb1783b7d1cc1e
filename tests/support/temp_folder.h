#pragma once

#include "win/hresult.h" // CheckWin32, for the folders' makers

#include <windows.h>

#include <string>
#include <string_view>

// Creates a new empty file; false (with the last error set) when it exists or cannot be made.
// Safe to call from several threads.
bool CreateEmptyFile(const std::wstring &path, DWORD attributes = FILE_ATTRIBUTE_NORMAL);

// Removes the folder with everything in it, read-only entries included.
void RemoveTree(const std::wstring &folder);

// A fresh folder under the temp folder, removed with everything in it when the object goes.
class TempFolder {
public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder &) = delete;
  TempFolder &operator=(const TempFolder &) = delete;

  // The folder's full path, without a trailing backslash.
  const std::wstring &Path() const { return path_; }

  // Create an empty file or a folder, given relative to the folder; returns the full path.
  std::wstring AddFile(std::wstring_view relative, DWORD attributes = FILE_ATTRIBUTE_NORMAL) const;
  std::wstring AddFolder(std::wstring_view relative, DWORD attributes = FILE_ATTRIBUTE_NORMAL) const;

private:
  std::wstring path_;
};
