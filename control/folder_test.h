#pragma once

#include <string_view>

// Whether the file system finds an entry for the text: an existing folder (also as a drive root or
// with a trailing backslash), an existing file, or a pattern with wildcards that matches an entry.
// The empty text stands for the current folder, which always exists.
bool FileSystemFindsEntry(std::wstring_view path);
