#pragma once

#include <string>

// The component files the tests work on, as full Windows paths. Each test build has its own
// bitness's Vostrel.ocx; the other bitness's comes from the sibling build folder.
std::wstring OwnComponentFile();
std::wstring OtherComponentFile();

bool FileExists(const std::wstring &path);
