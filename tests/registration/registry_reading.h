#pragma once

#include <windows.h>

#include <optional>
#include <string>

// The classes root of one bitness below HKLM or HKCU, in the 64-bit registry view: the 32-bit
// classes live under Wow6432Node.
std::wstring ClassesRootOf(bool sixtyFourBit);
bool TestProcessIs64Bit();

// A text value of a key in the 64-bit view; an empty name reads the default value. Nothing when
// the key or value is missing or is no text.
std::optional<std::wstring> ReadText(HKEY root, const std::wstring &path, const std::wstring &name = L"");
bool KeyExists(HKEY root, const std::wstring &path);

// Identifiers of the component, as the registry spells them.
inline constexpr wchar_t kClassId[] = L"{C1388533-8CB8-4BF3-9F08-DA2AD3E5C14B}";
inline constexpr wchar_t kLibraryId[] = L"{17D70D9C-5144-47D2-8242-5525E9318A60}";
inline constexpr wchar_t kInterfaceId[] = L"{EFB14108-9592-48CF-A603-EC1314A0A594}";
inline constexpr wchar_t kEventInterfaceId[] = L"{33922939-B0B6-4869-A786-82EF5346FD20}";
inline constexpr wchar_t kProgId[] = L"Vostrel.NormDialog";

bool SameText(const std::wstring &left, const std::wstring &right); // ignoring letter case
