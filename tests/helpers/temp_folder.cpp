#include "tests/helpers/temp_folder.h"

#include <stdexcept>
#include <string>

namespace {

void Check(bool ok, const char *what) {
  if (!ok)
    throw std::runtime_error(std::string(what) + " failed, error " + std::to_string(GetLastError()));
}

void RemoveTree(const std::wstring &folder) {
  WIN32_FIND_DATAW record;
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &record);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = record.cFileName;
      if (name == L"." || name == L"..")
        continue;
      const std::wstring path = folder + L"\\" + name;
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (record.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(path);
      else
        DeleteFileW(path.c_str());
    } while (FindNextFileW(search, &record));
    FindClose(search);
  }
  RemoveDirectoryW(folder.c_str());
}

} // namespace

TempFolder::TempFolder() {
  wchar_t base[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, base);
  Check(length > 0 && length <= MAX_PATH, "GetTempPathW");
  static unsigned counter = 0;
  for (;;) {
    path_ = std::wstring(base, length) + L"normdialog-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(++counter);
    if (CreateDirectoryW(path_.c_str(), nullptr))
      return;
    Check(GetLastError() == ERROR_ALREADY_EXISTS, "CreateDirectoryW");
  }
}

TempFolder::~TempFolder() { RemoveTree(path_); }

std::wstring TempFolder::AddFile(std::wstring_view relative, DWORD attributes) const {
  const std::wstring path = path_ + L"\\" + std::wstring(relative);
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr);
  Check(file != INVALID_HANDLE_VALUE, "CreateFileW");
  CloseHandle(file);
  return path;
}

std::wstring TempFolder::AddFolder(std::wstring_view relative, DWORD attributes) const {
  const std::wstring path = path_ + L"\\" + std::wstring(relative);
  Check(CreateDirectoryW(path.c_str(), nullptr), "CreateDirectoryW");
  if (attributes != FILE_ATTRIBUTE_NORMAL)
    Check(SetFileAttributesW(path.c_str(), attributes), "SetFileAttributesW");
  return path;
}
