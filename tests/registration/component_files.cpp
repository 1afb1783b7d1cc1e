#include "tests/registration/component_files.h"

#include <windows.h>

namespace {

std::wstring TestProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return path.substr(0, path.rfind(L'\\'));
}

std::wstring FullPath(const std::wstring &path) {
  std::wstring full(GetFullPathNameW(path.c_str(), 0, nullptr, nullptr), L'\0');
  full.resize(GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr));
  return full;
}

} // namespace

// The build passes both as paths relative to the folder of the test program.
std::wstring OwnComponentFile() { return FullPath(TestProgramFolder() + L"\\" + OWN_COMPONENT_FROM_TESTS); }

std::wstring OtherComponentFile() { return FullPath(TestProgramFolder() + L"\\" + OTHER_COMPONENT_FROM_TESTS); }

bool FileExists(const std::wstring &path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}
