#include "tests/kit/kit_cases.h"

#include <windows.h>

#include <algorithm>

namespace {

// The cases that hold the whole display (the mouse pointer, the active window, the input queue):
// the build's POINTER_TESTS (tests/CMakeLists.txt), one list for its CTest entries and the kit.
constexpr wchar_t kPointerCases[] = POINTER_CASES;

// Programs every case of which registers, installs or writes the classes root.
constexpr const wchar_t *kRegistryPrograms[] = {L"registered_host_tests", L"hostile_host_tests", L"registration_tests",
                                                L"installer_package_tests", L"registration_fault_tests"};

// Twins in the folders "twins" and "case".
constexpr wchar_t kTwinCases[] = L"OddFoldersTest.NamesDifferingOnlyInLetterCase*:"
                                 L"OddFoldersTest.FoldersDifferingOnlyInLetterCase*:*NamedTwin.*:"
                                 L"PathInStoredCase.AFolderNamedExactlyBesideItsLetterCaseTwinIsThatOne:"
                                 L"ListFolder.BatchesAndTheSearchGiveTheSameEntriesOnRealFolders:"
                                 L"FolderRead.GivesListFolderEntriesInSortEntriesOrder";

constexpr wchar_t kMadeFolderCases[] =
    L"OddFoldersTest.*:*NamedTwin.*:PathInStoredCase.AFolderNamedExactly*:ListFolder.BatchesAndTheSearch*:"
    L"ListFolder.TheSearchLooksAtTheQueue*:ListFolder.GivenUpDuringTheSearchsFirstCall*:FolderRead.*:"
    L"*AccessKeyDuringAListing.*";

bool MatchesPattern(std::wstring_view name, std::wstring_view pattern) {
  // Iterative wildcard match: the last '*' seen takes one more character on each mismatch.
  size_t n = 0;
  size_t p = 0;
  size_t starAt = std::wstring_view::npos;
  size_t starName = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == L'?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == L'*') {
      starAt = p++;
      starName = n;
    } else if (starAt != std::wstring_view::npos) {
      p = starAt + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == L'*') {
    ++p;
  }
  return p == pattern.size();
}

bool MatchesAny(std::wstring_view name, std::wstring_view patterns) {
  size_t start = 0;
  while (start <= patterns.size()) {
    const size_t end = std::min(patterns.find(L':', start), patterns.size());
    if (end > start && MatchesPattern(name, patterns.substr(start, end - start))) {
      return true;
    }
    start = end + 1;
  }
  return false;
}

} // namespace

std::vector<KitProgram> KitPrograms(const std::wstring &kitFolder) {
  std::vector<KitProgram> programs;
  for (const wchar_t *arch : {L"x86", L"x64"}) {
    std::vector<std::wstring> names;
    for (const wchar_t *pattern : {L"\\*_tests.exe", L"\\*_test.exe"}) {
      WIN32_FIND_DATAW found;
      const HANDLE search = FindFirstFileW((kitFolder + L"\\" + arch + pattern).c_str(), &found);
      if (search == INVALID_HANDLE_VALUE) {
        continue;
      }
      do {
        const std::wstring file = found.cFileName;
        names.push_back(file.substr(0, file.size() - 4));
      } while (FindNextFileW(search, &found) != FALSE);
      FindClose(search);
    }
    // The programs that register the control and install the packages last: the ones before
    // them use the runner's registrations.
    const auto rank = [](const std::wstring &name) {
      return name == L"installer_package_tests" ? 2 : name == L"registration_tests" ? 1 : 0;
    };
    std::sort(names.begin(), names.end(), [&](const std::wstring &a, const std::wstring &b) {
      return rank(a) != rank(b) ? rank(a) < rank(b) : a < b;
    });
    for (const std::wstring &name : names) {
      std::wstring cc6;
      if (name == L"show_open_tests") {
        cc6 = L"*";
      } else if (name == L"dialog_tests") {
        cc6 = L"DialogAtAnyDpi.*";
      }
      programs.push_back({arch, name, cc6});
    }
  }
  return programs;
}

bool MatchesFilter(std::wstring_view name, std::wstring_view filter) {
  const size_t dash = filter.find(L'-');
  const std::wstring_view positive = filter.substr(0, dash);
  const std::wstring_view negative = dash == std::wstring_view::npos ? std::wstring_view() : filter.substr(dash + 1);
  return (positive.empty() || MatchesAny(name, positive)) && !MatchesAny(name, negative);
}

bool RunsAlone(const std::wstring &program, const std::wstring &testName) {
  for (const wchar_t *registry : kRegistryPrograms) {
    if (program == registry) {
      return true;
    }
  }
  return MatchesAny(testName, kPointerCases) || MatchesAny(testName, L"*ThroughTheShell*");
}

// The cases' names are the programs' own, whichever program holds them now.
bool NeedsCaseTwins(const std::wstring & /*program*/, const std::wstring &testName) {
  return MatchesAny(testName, kTwinCases);
}

bool NeedsMadeFolders(const std::wstring &program, const std::wstring &testName) {
  return program == L"listing_host_tests" || MatchesAny(testName, kMadeFolderCases);
}

std::wstring CannotRunReason(const std::wstring &program, const std::wstring &testName) {
  if (program == L"dialog_tests" && MatchesAny(testName, L"DialogLayoutRecord.*:DialogFollowsItsMonitor.*")) {
    return L"compares with dialogs made at 120 and 144 DPI from the start, which one sign-in at one DPI "
           L"cannot make (the build runs it in Wine prefixes of those DPIs)";
  }
  return L"";
}
