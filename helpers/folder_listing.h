#pragma once

#include <string>
#include <string_view>
#include <vector>

// Lists one folder as the dialog shows it. Every sub-folder is stored as "<" + folder + name + ">"
// and, unless foldersOnly is set, every file whose name the pattern matches as folder + name,
// where folder is path with a trailing backslash. Names starting with "." are left out. The
// entries stand in the order of the platform's search. Sets the thread's EntryCount; when
// nothing is found the list is left as passed, otherwise it holds exactly the new entries.
// A path that cannot be searched lists nothing and reports nothing.
void ListFolder(std::wstring_view path, std::vector<std::wstring> &entries, bool foldersOnly,
                std::wstring_view pattern);

// Whether ListFolder would search an existing folder for this path: a folder, a drive root, or
// (for the empty text) the root of the current drive. A file or a missing path is none.
bool FolderExists(std::wstring_view path);

// The drive roots (such as C:\) in the platform's order, followed by empty texts: the split of
// a 255-character buffer, so k drives give 255 - 3k elements. Readers stop at the first empty one.
std::vector<std::wstring> GetDriveRoots();
