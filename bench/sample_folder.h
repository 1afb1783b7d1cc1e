#pragma once

// Folders of many empty files for the benchmarks, made under the temp folder and removed again.

#include <cstddef>
#include <string>
#include <string_view>

constexpr int kSubFolders = 8;

// Throws when ok is false, naming the call and the last error.
void Check(bool ok, const char *what);

std::string ToUtf8(std::wstring_view text);

// Removes the folder with everything in it.
void RemoveTree(const std::wstring &folder);

// A fresh folder under the temp folder, removed with everything in it when the object goes.
class ScratchFolder {
public:
  ScratchFolder();
  ScratchFolder(const ScratchFolder &) = delete;
  ScratchFolder &operator=(const ScratchFolder &) = delete;
  ~ScratchFolder();

  const std::wstring &Path() const { return path_; }

private:
  std::wstring path_;
};

// Fills a new folder with fileCount empty files, every other one ".txt" and the rest ".dat",
// and kSubFolders sub-folders; returns the folder's path.
std::wstring CreateSampleFolder(const std::wstring &parent, std::wstring_view name, std::size_t fileCount);
