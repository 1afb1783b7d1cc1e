#pragma once

#include "listing/folder_read.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The listing as texts, the oracle the order of the dialog's entries is checked against: lists
// one folder as the dialog shows it. Every sub-folder is an entry "<" + folder + name + ">"
// and, unless foldersOnly is set, every file whose name the pattern matches an entry folder +
// name, where folder is path with a trailing backslash, as given. Names starting with "." are left
// out. The entries stand in the order of the platform's search. A path that cannot be searched
// lists nothing and reports nothing; a search that fails part-way keeps what it found.
// batchRead, when given, is told after each batch (every megabyte of records, or every few
// thousand of the search). The texts are made from ReadFolder's entries (folder_read.h), which
// the dialog reads without making them.
std::vector<std::wstring> ListFolder(std::wstring_view path, bool foldersOnly, std::wstring_view pattern,
                                     FolderReading reading = FolderReading::Batches,
                                     const std::function<void()> &batchRead = nullptr);
