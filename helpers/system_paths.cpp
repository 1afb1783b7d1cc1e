#include "helpers/system_paths.h"

#include "helpers/text_helpers.h"

#include <windows.h>

namespace {
constexpr DWORD kDriveBufferLength = 255;
} // namespace

std::wstring CurrentFolder() {
  // The folder can change between the two calls (another thread); ask again until it fits.
  std::wstring folder;
  DWORD needed = GetCurrentDirectoryW(0, nullptr);
  while (needed != 0) {
    folder.assign(needed, L'\0');
    const DWORD written = GetCurrentDirectoryW(needed, folder.data());
    if (written < needed) {
      folder.resize(written);
      return folder;
    }
    needed = written;
  }
  return std::wstring();
}

namespace {
bool NeedsCurrentFolder(std::wstring_view path) { return !path.empty() && !IsFullPath(path); }
} // namespace

std::wstring FileSystemPath(std::wstring_view path) {
  return FileSystemPath(path, NeedsCurrentFolder(path) ? CurrentFolder() : std::wstring());
}

std::wstring HostPath(std::wstring_view path) {
  return HostPath(path, NeedsCurrentFolder(path) ? CurrentFolder() : std::wstring());
}

std::optional<std::wstring> AskablePath(std::wstring_view path) {
  constexpr std::size_t kLongestSystemPath = 32767;
  if (path.find(L'\0') != std::wstring_view::npos || path.size() > kLongestSystemPath)
    return std::nullopt;
  std::wstring asked = FileSystemPath(path);
  if (asked.size() > kLongestSystemPath)
    return std::nullopt;
  return asked;
}

bool IsFolderAttributes(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool FolderExists(std::wstring_view path) {
  const std::optional<std::wstring> asked = AskablePath(WithBackslash(path));
  return asked && IsFolderAttributes(GetFileAttributesW(asked->c_str()));
}

std::vector<std::wstring> GetDriveRoots() {
  std::wstring buffer(kDriveBufferLength, L'\0');
  // When the roots do not fit, nothing is written and the buffer stays empty texts.
  GetLogicalDriveStringsW(kDriveBufferLength, buffer.data());
  return SplitText(buffer, std::wstring_view(L"\0", 1), -1, CompareMode::Binary);
}
