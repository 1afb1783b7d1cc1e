#pragma once

#include <string>

// The assembly manifest of this build's Vostrel.ocx for registration-free use: a win32 assembly
// named Vostrel, of `version` ("major.minor.patch", given the fourth part 0) and this build's
// processor, with the class, its programmatic identifier and the type library as registration
// writes them. An application whose manifest depends on it creates the control with nothing
// registered, the two files beside it.
std::wstring AssemblyManifest(const std::wstring &version);
