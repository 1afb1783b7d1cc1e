#include "tests/registration/component_files.h"

#include "tests/support/test_files.h"

#include <windows.h>

std::wstring OwnComponentFile() { return TestFile(L"Vostrel.ocx"); }

std::wstring OtherComponentFile() { return OtherBitnessTestFile(L"Vostrel.ocx"); }

bool FileExists(const std::wstring &path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}
