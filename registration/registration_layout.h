#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

// Where the registration of Vostrel.ocx lives, below HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER.
//
// A 32-bit and a 64-bit copy of the component can be registered side by side. Each has its own
// class key below its bitness's classes root, and its own file entry under the type library key.
// The programmatic identifier, the type library key and the interface keys (written below both
// classes roots, since hosts of either bitness marshal the interfaces) are shared: they stay
// until the last copy in the scope is unregistered. Every path here is meant for the 64-bit
// registry view (KEY_WOW64_64KEY), where the 32-bit classes root is Software\Classes\Wow6432Node:
// named outright, because Wine does not redirect the current user's classes for 32-bit programs.

enum class Bitness { Bits32, Bits64 };

inline constexpr REGSAM kRegistryView = KEY_WOW64_64KEY;
inline constexpr wchar_t kClassesRoot[] = L"Software\\Classes";

// The bitness of this build of the component.
Bitness ModuleBitness();

// The bitnesses this system runs: 32 only, or 32 and 64.
std::vector<Bitness> SystemBitnesses();

std::wstring ClassKeyPath(Bitness bitness);
std::wstring InProcServerKeyPath(Bitness bitness);
std::vector<std::wstring> InterfaceKeyPaths(Bitness bitness);
std::wstring ProgIdKeyPath();
std::wstring TypeLibVersionKeyPath();
std::wstring TypeLibFileKeyPath(Bitness bitness);

// One registry item to write; no text means a key without a value.
struct RegistryEntry {
  std::wstring path;
  std::wstring name; // empty: the key's default value
  std::optional<std::wstring> text;
};

// Everything that registering the component file `modulePath` of this build writes: its class,
// the interfaces (for every bitness of the system, since hosts of either bitness marshal them),
// the programmatic identifier and the type library.
std::vector<RegistryEntry> RegistrationEntries(const std::wstring &modulePath);
