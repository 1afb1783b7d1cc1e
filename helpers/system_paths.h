#pragma once

#include "helpers/extended_path.h"

#include <string>
#include <string_view>

// The process's current folder: the current directory of the current drive, as the system
// spells it.
std::wstring CurrentFolder();

// FileSystemPath and HostPath with relative paths made full against the current folder.
std::wstring FileSystemPath(std::wstring_view path);
std::wstring HostPath(std::wstring_view path);
