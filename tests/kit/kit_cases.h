#pragma once
// What the kit's runner knows of the test programs: which there are, which of their cases run with
// the machine to themselves, which need the made folders' letter-case twins, and which cannot run
// on one machine at all. The same rules as the build's CTest entries (tests/*/CMakeLists.txt).

#include <string>
#include <string_view>
#include <vector>

// One test program of one bitness, as the kit lays it out: <kit>\<arch>\<name>.exe.
struct KitProgram {
  std::wstring arch; // x86 or x64
  std::wstring name; // without .exe
  // Run again as a host whose manifest asks for the common controls 6, for the cases given
  // (a GoogleTest filter), or not at all when empty.
  std::wstring cc6Filter;
};

// The test programs of both bitnesses in the kit (<arch>\*_tests.exe, <arch>\*_test.exe), in the
// order they run: the ones that change the machine's registration last.
std::vector<KitProgram> KitPrograms(const std::wstring &kitFolder);

// Whether a GoogleTest name ("Suite.Case", "Prefix/Suite.Case/Param") matches a filter of
// ':'-separated patterns with '*' and '?', where a '-' starts the patterns that exclude.
bool MatchesFilter(std::wstring_view name, std::wstring_view filter);

// The case takes the mouse pointer, the active window or the registry: nothing runs beside it.
bool RunsAlone(const std::wstring &program, const std::wstring &testName);

// The case needs names that differ only in letter case in one folder.
bool NeedsCaseTwins(const std::wstring &program, const std::wstring &testName);

// The case needs the made folders (the runner makes them once, before the first such case).
bool NeedsMadeFolders(const std::wstring &program, const std::wstring &testName);

// Why the case cannot run from the kit on one machine, or empty when it can.
std::wstring CannotRunReason(const std::wstring &program, const std::wstring &testName);
