#pragma once

#include <windows.h>

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

// What the installer package tests work with: the packages the fixture made, msiexec, the
// programs that use the installed control, and what the machine looks like before and after.

enum class Arch { X86, X64 };

inline bool Is64(Arch arch) { return arch == Arch::X64; }
inline const wchar_t *ArchName(Arch arch) { return Is64(arch) ? L"x64" : L"x86"; }
// For GoogleTest's names of parameters.
inline void PrintTo(Arch arch, std::ostream *out) { *out << (Is64(arch) ? "x64" : "x86"); }

// The packages of this version, and those of the older version the fixture made for upgrades.
std::wstring PackageFile(Arch arch);
std::wstring OlderPackageFile(Arch arch);
std::wstring PackageVersion(); // "major.minor.patch" of this version
std::wstring OlderPackageVersion();

// The packages of this version as a second make of the release, in another folder, gave them.
std::wstring RemadePackageFile(Arch arch);

// A vendor's package of the fixture's own, built for the bitness from the bundle's WiX fragment by
// the bundle README's commands; and another vendor's, built the same way from the older bundle.
std::wstring VendorPackageFile(Arch arch);
std::wstring OlderVendorPackageFile(Arch arch);
// "a.b.c.d" of the file's fixed version record, or "(no version)".
std::wstring FileVersionOf(const std::wstring &file);

std::wstring ProgramFilesFolderOf(Arch arch);
std::wstring InstalledComponentFile(Arch arch); // where a package puts the file of that bitness
std::wstring SampleProgram(Arch arch);          // the bundle's C++ sample, built by the fixture
// The same sample built to use the control without registration, the bundle's Vostrel.ocx and
// its assembly manifest beside it.
std::wstring RegistrationFreeSampleProgram(Arch arch);
// The same, built from the older version's bundle.
std::wstring OlderRegistrationFreeSampleProgram(Arch arch);

// Runs msiexec quietly with the given arguments ("/i file", "/x file"); returns its exit code.
DWORD Msiexec(const std::wstring &arguments);

// The repair the README gives: the package installed again over itself, files and registration.
inline std::wstring RepairArguments(const std::wstring &package) {
  return L"/i \"" + package + L"\" REINSTALL=ALL REINSTALLMODE=amus";
}

// Deletes the programmatic identifier's key of the machine's classes in both registry views, as
// a broken machine would have lost it.
void DeleteProgIdKeys();

// Product codes of the installed products of one bitness's upgrade family.
std::vector<std::wstring> InstalledProducts(Arch arch);
// The product code of the vendor's package of the bitness, when it is installed.
bool VendorPackageInstalled(Arch arch);
std::wstring InstalledVersion(const std::wstring &productCode);
// Removes every installed product of both families: what a failed test left.
void RemoveInstalledProducts();

// Empty when the script host of the bitness created and used the installed control, its class
// leading to `componentFile`; else what failed, with the script's output.
std::wstring ScriptHostProblem(Arch arch, const std::wstring &componentFile);
inline std::wstring ScriptHostProblem(Arch arch) { return ScriptHostProblem(arch, InstalledComponentFile(arch)); }
// Empty when the sample run by `commandLine` showed its dialog, was cancelled through the
// dialog's Cancel button and reported it; else what failed.
std::wstring CancelledSampleProblem(const std::wstring &commandLine);
inline std::wstring CancelledSampleProblem(Arch arch) {
  return CancelledSampleProblem(L"\"" + SampleProgram(arch) + L"\"");
}
// The bundle's script sample (show_open.vbs or show_open.js) run by the script host of `host`.
std::wstring ScriptSampleCommand(Arch host, const wchar_t *script);
// What the script sample printed when it ended with 1, as it does when the control fails; empty
// when it did not.
std::wstring ScriptSampleFailure(Arch host, const wchar_t *script);

// Removes a folder with everything in it, if there is one.
void RemoveFolder(const std::wstring &folder);

// The machine's classes (64-bit view, both bitnesses' roots) without the installer's own records
// below Classes\Installer.
using RegistryItems = std::map<std::wstring, std::wstring>;
RegistryItems MachineClasses();
std::wstring DifferencesBetween(const RegistryItems &before, const RegistryItems &after);

// The keys of the programs list, and every file and folder in both Program Files folders.
RegistryItems UninstallEntries();
std::set<std::wstring> ProgramFilesEntries();
std::wstring DifferencesBetween(const std::set<std::wstring> &before, const std::set<std::wstring> &after);
