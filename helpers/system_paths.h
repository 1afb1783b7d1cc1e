#pragma once

#include "helpers/extended_path.h"

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The process's current folder: the current directory of the current drive, as the system
// spells it.
std::wstring CurrentFolder();

// FileSystemPath and HostPath with relative paths made full against the current folder.
std::wstring FileSystemPath(std::wstring_view path);
std::wstring HostPath(std::wstring_view path);

// The text as the system is asked about it (FileSystemPath), or none for a text that names
// nothing the system could hold: one with a NUL inside, which its calls would cut there, or one
// longer than 32,767 characters as given or as asked, since the system's 16-bit lengths wrap
// round and some systems then answer for what the path comes to once its "." parts and
// repeated backslashes are gone.
std::optional<std::wstring> AskablePath(std::wstring_view path);

// Whether the attributes the system gave name a folder.
bool IsFolderAttributes(DWORD attributes);

// Whether a listing would search an existing folder for this path: a folder, a drive root, or
// (for the empty text) the root of the current drive. A file or a missing path is none.
bool FolderExists(std::wstring_view path);

// The drive roots (such as C:\) in the platform's order, followed by empty texts: the split of
// a 255-character buffer, so k drives give 255 - 3k elements. Readers stop at the first empty one.
std::vector<std::wstring> GetDriveRoots();
