#include "tests/support/test_files.h"

#include "win/module.h"

#include <windows.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

std::wstring Environment(const wchar_t *name) {
  const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) {
    return std::wstring();
  }
  std::wstring value(size, L'\0');
  value.resize(GetEnvironmentVariableW(name, value.data(), size));
  return value;
}

// Backslashes throughout and none at the end: Wine takes either separator, a test compares texts.
std::wstring WindowsForm(std::wstring path) {
  for (wchar_t &c : path) {
    if (c == L'/') {
      c = L'\\';
    }
  }
  while (path.size() > 3 && path.back() == L'\\') {
    path.pop_back();
  }
  return path;
}

std::vector<std::wstring> FolderList(const std::wstring &list) {
  std::vector<std::wstring> folders;
  size_t start = 0;
  while (start <= list.size()) {
    const size_t end = std::min(list.find(L';', start), list.size());
    if (end > start) {
      folders.push_back(WindowsForm(list.substr(start, end - start)));
    }
    start = end + 1;
  }
  return folders;
}

std::wstring FullPath(const std::wstring &path) {
  const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) {
    return path;
  }
  std::wstring full(size, L'\0');
  full.resize(GetFullPathNameW(path.c_str(), size, full.data(), nullptr));
  return full;
}

std::string Narrow(const std::wstring &text) {
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), size, nullptr, nullptr);
  return narrow;
}

std::wstring FindIn(const std::vector<std::wstring> &folders, std::wstring_view relative) {
  std::wstring searched;
  for (const std::wstring &folder : folders) {
    std::wstring path = folder + L"\\" + WindowsForm(std::wstring(relative));
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
      return path;
    }
    searched += (searched.empty() ? L"" : L", ") + folder;
  }
  throw std::runtime_error("no " + Narrow(std::wstring(relative)) + " in " + Narrow(searched) +
                           " (NORMDIALOG_TEST_FILES lists where to look)");
}

// Each folder's sibling of the other bitness, as the kit and the build's test-files folder lay them
// out side by side.
std::vector<std::wstring> OtherBitnessFolders() {
  std::vector<std::wstring> folders;
  for (const std::wstring &folder : FolderList(TestFileFolders())) {
    folders.push_back(FullPath(folder + (sizeof(void *) == 8 ? L"\\..\\x86" : L"\\..\\x64")));
  }
  return folders;
}

} // namespace

std::wstring ProgramFolder() {
  const std::wstring path = ModuleFileName(nullptr);
  return path.substr(0, path.rfind(L'\\'));
}

std::wstring TestFileFolders() {
  std::wstring joined;
  for (const std::wstring &folder : FolderList(Environment(L"NORMDIALOG_TEST_FILES"))) {
    joined += folder + L";";
  }
  return joined + ProgramFolder();
}

std::wstring TestFile(std::wstring_view relative) { return FindIn(FolderList(TestFileFolders()), relative); }

std::wstring OtherBitnessTestFile(std::wstring_view relative) { return FindIn(OtherBitnessFolders(), relative); }

std::wstring OddFolder(std::wstring_view name) {
  const std::wstring folder = TestFile(L"odd-folders");
  return name.empty() ? folder : folder + L"\\" + std::wstring(name);
}
