#include "tests/registration/component_files.h"

#include "win/module.h"

#include <windows.h>

namespace {

std::wstring TestProgramFolder() {
  const std::wstring path = ModuleFileName(nullptr);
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
