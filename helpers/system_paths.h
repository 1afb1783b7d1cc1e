#pragma once

#include "helpers/extended_path.h"

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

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
