#pragma once

#include <string>
#include <string_view>

// The ordinary path form goes through the system's normalisation before a file-system call: in a
// process that is not long-path aware it takes at most MAX_PATH - 1 characters, and it strips a
// trailing dot or space from every component, so C:\Data\notes. names C:\Data\notes. The
// extended-length form (\\?\C:\..., \\?\UNC\server\share\...) reaches the file system as it
// stands, without either limit.

// The longest full path, in characters, that the ordinary form takes.
inline constexpr std::size_t kLongestOrdinaryPath = 259;

// True for a path that needs no current folder: a drive path such as C:\Data or a share
// (\\server\share\..., the extended-length form among them).
bool IsFullPath(std::wstring_view path);

// True when the path is already in the extended-length form.
bool IsExtendedLengthPath(std::wstring_view path);

// True when a component of the path, other than "." and "..", ends in a dot or a space: the
// ordinary form does not name such an entry.
bool HasComponentEndingInDotOrSpace(std::wstring_view path);

// The extended-length form of a path. A relative path is made full against currentFolder (a full
// path in the ordinary form): "name" against the folder, "\name" against its root, "D:name"
// against the folder when it is on drive D: and against D:\ otherwise. Forward slashes become
// backslashes, repeated separators one, and "." and ".." components are resolved, never above the
// drive root or the share. A trailing backslash is kept. The empty text and a path already in the
// form come back unchanged, as does a device path (\\.\...).
std::wstring ExtendedLengthForm(std::wstring_view path, std::wstring_view currentFolder);

// The path to hand to a file-system call: its extended-length form when the full path is longer
// than kLongestOrdinaryPath or has a component that ends in a dot or a space; otherwise the path
// as it stands.
std::wstring FileSystemPath(std::wstring_view path, std::wstring_view currentFolder);

// The path to hand to the host: the ordinary form as it stands, unless that would not name the
// entry (a component ending in a dot or a space); then the extended-length form.
std::wstring HostPath(std::wstring_view path, std::wstring_view currentFolder);
