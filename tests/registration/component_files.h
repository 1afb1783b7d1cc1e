#pragma once

#include <string>

// The component files the tests work on, as full Windows paths: the program's own bitness's
// Vostrel.ocx and the other bitness's, found as tests/support/test_files.h finds them.
std::wstring OwnComponentFile();
std::wstring OtherComponentFile();

bool FileExists(const std::wstring &path);
