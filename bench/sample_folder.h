#pragma once

// Folders of many empty files for the benchmarks.

#include <cstddef>
#include <string>
#include <string_view>

constexpr int kSubFolders = 8;

// Fills a new folder with fileCount empty files, every other one ".txt" and the rest ".dat",
// and kSubFolders sub-folders; returns the folder's path.
std::wstring CreateSampleFolder(const std::wstring &parent, std::wstring_view name, std::size_t fileCount);
